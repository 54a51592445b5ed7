/*
 * Creates all the run buttons at once and lets refresh() choose which of them show. Clicks and
 * keys go to the model, whose change signals lead back to refresh(), so a button never changes the
 * display by itself. While running or paused, Stop shows beside Pause or Resume; in every other
 * state exactly one button shows.
 */
#include "ui/transcribe/play_buttons.h"

#include "transcribe/app_model.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QShortcut>

PlayButtons::PlayButtons(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
{
    pause_ = runButton(QStringLiteral("Pause"), QStringLiteral("pause.fill"));
    resume_ = runButton(QStringLiteral("Resume"), QStringLiteral("play.fill"));
    stop_ = new CapsuleButton(QStringLiteral("Stop"), this);
    stop_->setSymbol(QStringLiteral("stop.fill"));
    stop_->setSize(CapsuleButton::Size::large);
    finishing_ = runButton(QStringLiteral("Finishing…"), QStringLiteral("hourglass"));
    finishing_->setStyle(CapsuleButton::Style::glass);
    // Disabled for good: it only tells that the run is ending, and refresh() changes nothing but
    // its visibility.
    finishing_->setEnabled(false);
    startAgain_ = new CapsuleButton(QStringLiteral("Start again"), this);
    startAgain_->setSymbol(QStringLiteral("arrow.counterclockwise"));
    startAgain_->setSize(CapsuleButton::Size::large);
    start_ = runButton(QStringLiteral("Start"), QStringLiteral("play.fill"));

    // As tall as the run label in every state, so the bar never jumps.
    setMinimumHeight(start_->minimumHeight());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The buttons share one row, and a hidden widget takes no room in a Qt layout, so the next
    // button moves into the place of the one before.
    for (CapsuleButton* button : {pause_, resume_, stop_, finishing_, startAgain_, start_})
        row->addWidget(button);

    connect(pause_, &CapsuleButton::clicked, &model_, &AppModel::pause);
    connect(resume_, &CapsuleButton::clicked, &model_, &AppModel::resume);
    connect(stop_, &CapsuleButton::clicked, &model_, &AppModel::stop);
    connect(startAgain_, &CapsuleButton::clicked, &model_, &AppModel::start);
    connect(start_, &CapsuleButton::clicked, &model_, &AppModel::start);
    // Space belongs to two buttons in the same window. This works because refresh() never shows
    // Pause and Resume together; with both live, Qt would report the key as ambiguous and press
    // neither.
    shortcut(Qt::Key_Space, pause_);
    shortcut(Qt::Key_Space, resume_);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Period), stop_);
    // Qt tells the main Return key from Enter on the keypad, so each needs a shortcut of its own.
    shortcut(Qt::Key_Return, start_);
    shortcut(Qt::Key_Enter, start_);

    auto& pump = ReactionPump::shared();
    for (auto changed : {&AppModel::runChanged, &AppModel::videoChanged, &AppModel::loadingVideoChanged,
                         &AppModel::modelReadyChanged, &AppModel::linesChanged, &AppModel::inProgressChanged})
        pump.attach(&model_, changed, this, [this] { refresh(); });
    refresh();
}

// The large label of the main run buttons.
CapsuleButton* PlayButtons::runButton(const QString& title, const QString& symbol)
{
    auto* button = new CapsuleButton(title, this);
    button->setSymbol(symbol);
    button->setStyle(CapsuleButton::Style::prominent);
    button->setSize(CapsuleButton::Size::large);
    button->setLabelFont(Fonts::rounded(15, QFont::Bold));
    button->setPadding(Theme::buttonPadding + 6);
    button->setMinimumHeight(Theme::largeControlHeight + 8);
    return button;
}

// A key that presses the button while it shows and can be pressed; a text
// field with the focus keeps the keys it types.
QShortcut* PlayButtons::shortcut(const QKeySequence& keys, CapsuleButton* button)
{
    auto* shortcut = new QShortcut(keys, button);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, button, [button] {
        // click() ignores a disabled button by itself but would still press a hidden one, so the
        // visibility has to be tested here.
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
    return shortcut;
}

void PlayButtons::refresh()
{
    // Must be read before any button is hidden, because Qt moves the focus away from a widget that
    // hides. Without a focus widget it is false, and the keyboard is left alone below.
    const bool hadKeyboard = isAncestorOf(QApplication::focusWidget());
    const RunState run = model_.run();
    const bool playing = run == RunState::running || run == RunState::paused;
    // Finishing is neither playing nor settled, so neither Stop nor a start button shows then.
    const bool settled = !playing && run != RunState::finishing;
    // Splits the settled states between two buttons. An ended run with text shows startAgain_; an
    // ended run without text shows start_ labelled "Start again"; idle shows start_ labelled
    // "Start".
    const bool glassAgain = settled && run != RunState::idle && model_.hasTranscript();
    pause_->setVisible(run == RunState::running);
    resume_->setVisible(run == RunState::paused);
    stop_->setVisible(playing);
    finishing_->setVisible(run == RunState::finishing);
    startAgain_->setVisible(glassAgain);
    startAgain_->setEnabled(model_.modelReady());
    start_->setVisible(settled && !glassAgain);
    start_->setLabel(run == RunState::idle ? QStringLiteral("Start") : QStringLiteral("Start again"));
    start_->setEnabled(model_.video() && model_.modelReady() && !model_.loadingVideo());
    start_->setToolTip(model_.modelReady() ? QStringLiteral("Play the video and transcribe the signing (Return)")
                                           : QStringLiteral("Sign recognition is getting ready"));
    // A pressed run button that gives way hands the keyboard to the one in
    // its place, so that Space pauses and resumes as it did; Qt would pass
    // it on to the next control in Tab order (Stop, Save…).
    if (hadKeyboard && !isAncestorOf(QApplication::focusWidget())) {
        // The first match wins. While running, both Pause and Stop can take the focus, and Stop
        // comes last so that Space does not end the run. While finishing nothing matches, and the
        // focus stays where Qt put it.
        for (CapsuleButton* button : {pause_, resume_, start_, startAgain_, stop_}) {
            // isVisibleTo() ignores whether this widget's own parents are shown, so the choice
            // also holds while the window is hidden.
            if (button->isVisibleTo(this) && button->isEnabled())
                return button->setFocus(Qt::OtherFocusReason);
        }
    }
}
