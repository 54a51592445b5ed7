/*
 * Stacks titled cards in a column and fills them with rows. The outer layout holds the list of
 * sections and then a stretch, so sections stay at the top and clear can empty the list without
 * losing the stretch. The card addSection returns is the handle the row methods need; the text
 * form of addLabelledRow goes through the widget form, and both end in addRow.
 */
#include "ui/settings/settings_form.h"

#include "ui/kit/fonts.h"
#include "ui/kit/glass_card.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int rowSpacing = 10;

}  // namespace

SettingsForm::SettingsForm(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(0);
    sections_ = new QVBoxLayout;
    sections_->setSpacing(18);
    column->addLayout(sections_);
    column->addStretch(1);
}

QWidget* SettingsForm::addSection(const QString& header)
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!header.isEmpty()) {
        QLabel* title = textLabel(header, Fonts::rounded(12, QFont::DemiBold), Theme::secondaryText, section);
        title->setContentsMargins(10, 0, 0, 0);
        column->addWidget(title);
    }
    auto* card = new GlassCard(section, 10);
    card->setObjectName(QStringLiteral("formCard"));
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(14, 12, 14, 12);
    rows->setSpacing(rowSpacing);
    column->addWidget(card);
    sections_->addWidget(section);
    // The card is returned, not the outer widget that also holds the header, because rows belong
    // in the card's layout.
    return card;
}

void SettingsForm::addRow(QWidget* section, QWidget* row)
{
    // Hands the row to the card, whatever parent it was made with, so that it goes when its
    // section does. `section` must come from addSection: a widget without a layout has a null
    // layout().
    row->setParent(section);
    section->layout()->addWidget(row);
}

void SettingsForm::addLabelledRow(QWidget* section, const QString& label, QWidget* value)
{
    auto* row = new QWidget(section);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(textLabel(label, Fonts::rounded(Theme::bodySize), Theme::primaryText, row));
    layout->addStretch(1);
    value->setParent(row);
    layout->addWidget(value);
    addRow(section, row);
}

void SettingsForm::addLabelledRow(QWidget* section, const QString& label, const QString& value)
{
    QLabel* text = textLabel(value, Fonts::rounded(Theme::bodySize), Theme::secondaryText, section);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addLabelledRow(section, label, text);
}

void SettingsForm::clear()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = sections_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater waits for the event loop, and until then the old section is still a
            // child of the form; hiding it keeps it from showing among new ones.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt passes ownership of the item to the caller, and deleting the item does not delete
        // its widget, so each is disposed of separately.
        delete item;
    }
}

QLabel* SettingsForm::note(const QString& text, QWidget* parent)
{
    QLabel* label = textLabel(text, Fonts::rounded(Theme::captionSize + 1), Theme::secondaryText, parent);
    label->setWordWrap(true);
    return label;
}
