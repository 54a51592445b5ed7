/*
 * Offers a text field and a Go button that seek the editor to a typed time. Showing the panel
 * fills the field; the button and the Return keys all lead to `jump`, which parses the text,
 * seeks, and then calls `done`.
 */
#include "ui/editor/panels/jump_panel.h"

#include "captions/caption_file.h"
#include "platform/time_texts.h"
#include "ui/editor/panels/panel_keys.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>

JumpPanel::JumpPanel(PanelEditor& editor, std::function<void()> done, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , done_(std::move(done))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(8);
    text_ = new QLineEdit(this);
    text_->setPlaceholderText(QStringLiteral("0:01:23.45"));
    text_->setFont(Fonts::mono(Theme::bodySize));
    text_->setFixedWidth(120);
    row->addWidget(text_);
    auto* go = new CapsuleButton(QStringLiteral("Go"), this);
    go->setStyle(CapsuleButton::Style::prominent);
    connect(go, &QAbstractButton::clicked, this, &JumpPanel::jump);
    row->addWidget(go);

    onPanelReturn(this, [this] { jump(); });
}

// Filled at every showing, since the playhead may have moved, and selected so that typing replaces
// the old time.
void JumpPanel::showEvent(QShowEvent* event)
{
    text_->setText(precisionTimeText(editor_.playhead()));
    text_->selectAll();
    QWidget::showEvent(event);
}

void JumpPanel::jump()
{
    const std::optional<double> time = CaptionFile::parseTime(text_->text());
    if (!time)
        return;
    editor_.seek(*time);
    // `done` must be callable, as it is not checked, and it runs only after a successful seek.
    done_();
}
