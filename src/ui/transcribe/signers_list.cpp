/*
 * Shows one row for each finished signer, with a button that removes that signer from the model.
 * The rows hold no state to keep in step: a change of the signers or of the run makes refresh()
 * throw them away and build them again from the model. A removal therefore only calls the model,
 * and the row goes when the model reports the change.
 */
#include "ui/transcribe/signers_list.h"

#include "captions/color_from_hex.h"
#include "transcribe/app_model.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/transcribe/color_dot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Builds a row from the signer as it is now; nothing in the row is updated later, so a changed
// name, colour or word count shows only after a rebuild.
QWidget* signerRow(AppModel& model, const SignerRun& signer, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* items = new QHBoxLayout(row);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(8);
    auto* dot = new ColorDot(10, row);
    dot->setColor(colorFromHex(signer.color));
    items->addWidget(dot);
    items->addWidget(textLabel(signer.name, Fonts::rounded(14, QFont::DemiBold), Theme::primaryText, row));
    items->addWidget(textLabel(QString::number(signer.words) + QStringLiteral(" words"), Fonts::rounded(12),
                               Theme::secondaryText, row));
    items->addStretch();
    auto* remove = new CapsuleButton(QString(), row);
    remove->setObjectName(QStringLiteral("remove"));
    remove->setStyle(CapsuleButton::Style::plain);
    remove->setSymbol(QStringLiteral("xmark.circle.fill"));
    remove->setSymbolColor(Theme::tertiaryText);
    remove->setPadding(2);
    remove->setToolTip(QStringLiteral("Remove ") + signer.name);
    // Removal is blocked during an active run. The value is read once here, which is why the list
    // also rebuilds on runChanged.
    remove->setEnabled(!isActive(model.run()));
    // The id is copied because the signer is a reference that the click must not depend on. The
    // row as context ends the connection when the row is deleted.
    QObject::connect(remove, &QAbstractButton::clicked, row,
                     [&model, id = signer.id] { model.removeSigner(id); });
    items->addWidget(remove);
    return row;
}

}  // namespace

SignersList::SignersList(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    column->addWidget(textLabel(QStringLiteral("Signers done"), Fonts::rounded(13, QFont::DemiBold),
                                Theme::secondaryText, this));
    // A layout of their own lets refresh() empty the rows without touching the heading above them.
    rows_ = new QVBoxLayout;
    rows_->setSpacing(6);
    column->addLayout(rows_);

    ReactionPump& pump = ReactionPump::shared();
    for (const auto signal : {&AppModel::signersChanged, &AppModel::runChanged})
        pump.attach(&model_, signal, this, [this] { refresh(); });
    refresh();
}

// In the order of the model's signers. The pointers last only until the next refresh(), which
// deletes the rows.
QList<QWidget*> SignersList::rows() const
{
    QList<QWidget*> widgets;
    for (int i = 0; i < rows_->count(); ++i)
        widgets << rows_->itemAt(i)->widget();
    return widgets;
}

void SignersList::refresh()
{
    // A handful of rows at most: rebuilt whole on every change.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so without this line the old rows
        // would stay on screen as children of the list.
        delete item->widget();
        delete item;
    }
    for (const SignerRun& signer : model_.signers())
        rows_->addWidget(signerRow(model_, signer, this));
}

void SignersList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // White at 13 of 255, about 5 percent, lightens whatever lies behind the list. The rows are
    // child widgets, so Qt paints them on top.
    painter.setBrush(QColor(255, 255, 255, 13));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}
