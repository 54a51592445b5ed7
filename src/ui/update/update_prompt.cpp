/*
 * Opens the update window by setting the updater's windowOpen flag, and shows or hides itself by
 * that same flag. watch() sets the flag when its condition turns true; refresh() works out the
 * visibility from the flag, the presence and the busy state. Whoever clears the flag therefore
 * hides the prompt through windowOpenChanged.
 */
#include "ui/update/update_prompt.h"

#include "service/updates.h"
#include "ui/kit/crossfade.h"
#include "ui/kit/glass_card.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/theme.h"
#include "ui/update/update_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

UpdatePrompt::UpdatePrompt(Updates& updates, QWidget* parent)
    : QWidget(parent)
    , updates_(updates)
{
    setObjectName(QStringLiteral("updatePrompt"));
    card_ = new GlassCard(this, 22);
    // Nothing of the window behind may show through the change log.
    card_->setTint(Theme::popover);
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    window_ = new UpdateWindow(updates_, card_);
    cardLayout->addWidget(window_);
    auto* centre = new QVBoxLayout(this);
    centre->addWidget(card_, 0, Qt::AlignCenter);

    auto& pump = ReactionPump::shared();
    pump.attach(&updates_, &Updates::windowOpenChanged, this, [this] { refresh(); });
    for (auto changed : {&Updates::skippedChanged, &Updates::laterChanged})
        pump.attach(&updates_, changed, this, [this] { watch(false); });
    pump.attach(&updates_, &Updates::stateChanged, this, [this] { watch(false); });
    refresh();
}

void UpdatePrompt::setBusy(const bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    // watch() goes first, so refresh() reads the flag that it may just have set.
    watch(false);
    refresh();
}

void UpdatePrompt::setPresent(const bool present)
{
    if (present_ == present)
        return;
    present_ = present;
    // Coming on screen skips the comparison with the last value, so a version still on offer opens
    // the window again.
    if (present)
        watch(true);
    refresh();
}

// Only ever opens: the window's own buttons close it.
void UpdatePrompt::watch(const bool comingOnScreen)
{
    if (!present_)
        return;
    const bool value = !busy_ && updates_.shouldPrompt();
    // A value that stays true does nothing here; otherwise a later signal would reopen a window
    // the user has closed.
    if (!comingOnScreen && value == watched_)
        return;
    watched_ = value;
    if (value)
        updates_.setWindowOpen(true);
}

void UpdatePrompt::refresh()
{
    const bool shown = present_ && updates_.windowOpen() && !busy_;
    // isHidden() tells this widget's own setting even while a parent is hidden, which isVisible()
    // would not.
    if (shown == !isHidden())
        return;
    // The update window comes and goes growing from a little smaller.
    Crossfade::begin(this, std::chrono::milliseconds(250), card_, shown);
    setVisible(shown);
    if (shown)
        window_->setFocus();
}

void UpdatePrompt::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor veil = Theme::window;
    veil.setAlpha(0xc8);
    painter.fillRect(rect(), veil);
}

// The dimmed area takes the click and does nothing with it.
void UpdatePrompt::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}
