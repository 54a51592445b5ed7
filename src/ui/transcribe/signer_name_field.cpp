#include "ui/transcribe/signer_name_field.h"

#include "captions/color_from_hex.h"
#include "transcribe/app_model.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/transcribe/color_dot.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

SignerNameField::SignerNameField(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , dot_(new ColorDot(12, this))
    , field_(new QLineEdit(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(dot_);
    QLabel* label = textLabel(QStringLiteral("Signer's name"), Fonts::rounded(13, QFont::DemiBold),
                              Theme::secondaryText, this);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(label);
    field_->setFont(Fonts::rounded(13));
    // A click or Tab puts the caret here; the field never takes the focus by
    // itself, or it would swallow the run keys (Return, Space) the moment it
    // appears.
    field_->setToolTip(QStringLiteral("Shown before this person's captions when you transcribe several signers in this video"));
    row->addWidget(field_, 1);
    field_->installEventFilter(this);

    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setSignerName(text); });
    ReactionPump& pump = ReactionPump::shared();
    for (const auto signal : {&AppModel::signerNameChanged, &AppModel::signersChanged})
        pump.attach(&model_, signal, this, [this] { refresh(); });
    refresh();
}

// Return commits the name, which every edit has stored already, and nothing
// more: the window's Return, which starts a run, must not see it.
bool SignerNameField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SignerNameField::refresh()
{
    dot_->setColor(colorFromHex(model_.nextSignerColor()));
    field_->setPlaceholderText(model_.nextSignerName());
    if (field_->text() != model_.signerName()) {
        const QSignalBlocker blocker(field_);
        field_->setText(model_.signerName());
    }
}
