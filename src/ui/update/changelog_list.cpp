/*
 * Lays out the given changes as nested columns: an entry for each record, its titled sections, and
 * a bulleted row for each item. Everything is built in the constructor from the list passed in,
 * with no later updates, and each widget is owned by the one around it.
 */
#include "ui/update/changelog_list.h"

#include "ui/kit/fonts.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Returns its argument so that a label can be made and added in one expression.
QLabel* selectable(QLabel* label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

ChangelogList::ChangelogList(const QList<UpdateChanges>& changes, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // A version heading is needed only to tell records apart, so a single one goes without. An
    // empty list leaves the widget empty.
    for (const UpdateChanges& record : changes)
        column->addWidget(entry(record, changes.size() >= 2));
}

QWidget* ChangelogList::entry(const UpdateChanges& record, const bool withHeading)
{
    auto* entry = new QWidget(this);
    auto* column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (withHeading)
        column->addWidget(selectable(textLabel(QStringLiteral("Version ") + record.version,
                                               Fonts::rounded(15, QFont::Bold), Theme::primaryText, entry)));
    // Sections keep the order in which the record gives them.
    for (const auto& [title, items] : record.sections())
        column->addWidget(section(title, items, entry));
    return entry;
}

QWidget* ChangelogList::section(const QString& title, const QStringList& items, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(selectable(textLabel(title, Fonts::rounded(12, QFont::DemiBold), Theme::secondaryText, section)));
    for (const QString& item : items) {
        auto* row = new QHBoxLayout;
        row->setSpacing(7);
        // Aligned to the top, the bullet stays beside the first line when the item wraps.
        row->addWidget(textLabel(QStringLiteral("•"), Fonts::rounded(14), Theme::secondaryText, section), 0,
                       Qt::AlignTop);
        QLabel* text = selectable(textLabel(item, Fonts::rounded(14), Theme::primaryText, section));
        text->setWordWrap(true);
        // The stretch gives the text all the width the bullet leaves, so it wraps at the column's
        // edge.
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    return section;
}
