/*
 * Builds the row of playback buttons, clock and hints once, and later brings the same widgets up
 * to date from the editor's state. A click only calls the matching editor action; the row shows
 * the outcome at the next refresh, which the owner must call when playback, selection, duration,
 * frame rate or the Advanced setting changes. Switching modes hides or shows widgets and never
 * rebuilds them, so pointers to the buttons stay valid.
 */
#include "ui/editor/video/transport_bar.h"

#include "editor/editor_model.h"
#include "platform/time_texts.h"
#include "ui/editor/clock_text.h"
#include "ui/editor/editor_actions.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/spinner.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {

// The symbol's frame in a transport button.
constexpr int iconFrame = 18;

// The symbol shows what a press will do, so callers pass true while playback runs.
QString symbolFor(bool paused)
{
    return paused ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

// The number of the frame shown at the playhead. Frame steps add up in
// floating point and stored times are rounded, so a playhead a hair before a
// frame's time stands for that frame, as the picture shown there does.
qint64 frameNumber(const double playhead, const double rate)
{
    // At 25 frames a second frame 3 starts at 0.12 s. A playhead of 0.1199 s would give 2.9975 and
    // so frame 2; with the millisecond added it gives 3.0225 and frame 3.
    constexpr double rounding = 0.001;
    return qint64(std::floor((playhead + rounding) * rate));
}

}  // namespace

TransportBar::TransportBar(EditorModel& editor, EditorActions& actions, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    play_ = transportButton(QStringLiteral("play.fill"), QStringLiteral("Play or pause the video (Space, Ctrl+P, B)"));
    // The click handlers hold the actions by reference, so the actions must outlive this bar.
    connect(play_, &CapsuleButton::clicked, this, [&actions] { actions.playOrPause(); });
    playCaption_ = transportButton(QStringLiteral("play.fill"),
                                   QStringLiteral("Play only the selected caption, stopping at its end (S)"));
    playCaption_->setStyle(CapsuleButton::Style::prominent);
    connect(playCaption_, &CapsuleButton::clicked, this, [&actions] { actions.playCaption(); });
    playAgain_ =
        transportButton(QStringLiteral("play.rectangle"), QStringLiteral("Play the caption again from its start (R)"));
    connect(playAgain_, &CapsuleButton::clicked, this, [&actions] { actions.playAgain(); });
    stop_ = transportButton(QStringLiteral("stop.fill"), QStringLiteral("Stop (H)"));
    connect(stop_, &CapsuleButton::clicked, this, [&actions] { actions.stop(); });
    back_ = transportButton(QStringLiteral("backward.frame.fill"), QStringLiteral("Back one frame (←)"));
    connect(back_, &CapsuleButton::clicked, this, [&actions] { actions.stepFrames(-1); });
    forward_ = transportButton(QStringLiteral("forward.frame.fill"), QStringLiteral("Forward one frame (→)"));
    connect(forward_, &CapsuleButton::clicked, this, [&actions] { actions.stepFrames(1); });
    // The order of this list is the order of the buttons from left to right.
    for (CapsuleButton* button : {play_, playCaption_, playAgain_, stop_, back_, forward_})
        row->addWidget(button);

    clock_ = textLabel(QString(), Fonts::mono(12, QFont::Medium), Theme::primaryText, this);
    clock_->setContentsMargins(6, 0, 0, 0);
    row->addWidget(clock_);
    spinner_ = new Spinner(12, this);
    row->addWidget(spinner_);
    loading_ = textLabel(QStringLiteral("Loading…"), Fonts::rounded(Theme::captionSize), Theme::secondaryText, this);
    row->addWidget(loading_);
    distances_ = textLabel(QString(), Fonts::mono(Theme::captionSize), Theme::secondaryText, this);
    distances_->setToolTip(QStringLiteral("How far the video is from the caption's start and from its end"));
    row->addWidget(distances_);
    // The stretch takes the spare width, which keeps the controls together at the left as texts
    // change length.
    row->addStretch(1);
}

CapsuleButton* TransportBar::transportButton(const QString& symbol, const QString& help)
{
    // The button is only given its parent here; the constructor puts it into the row.
    auto* button = new CapsuleButton(QString(), this);
    button->setSymbol(symbol);
    button->setToolTip(help);
    // The symbol alone, centred in its frame.
    button->setPadding((Theme::controlHeight - iconFrame) / 2 + 4);
    return button;
}

void TransportBar::refresh(const bool advanced)
{
    play_->setSymbol(symbolFor(editor_.playback().playing()));
    const std::optional<Captions::Line> line = editor_.selectedLine();
    // This symbol follows the playing of a single caption, apart from the general playing state
    // that the first button shows.
    playCaption_->setSymbol(symbolFor(editor_.playback().playingCaption()));
    playCaption_->setEnabled(line.has_value());
    // The layout gives hidden buttons no room, so without Advanced the clock moves up beside the
    // play caption button.
    for (CapsuleButton* button : {playAgain_, stop_, back_, forward_})
        button->setVisible(advanced);

    const double playhead = editor_.playback().playhead();
    clock_->setText(advanced ? precisionTimeText(playhead) + QStringLiteral("  ·  frame ") +
                                   QString::number(frameNumber(playhead, editor_.frameRate()))
                             : clockText(playhead) + QStringLiteral(" / ") + clockText(editor_.duration()));

    const bool starting = editor_.playback().starting();
    spinner_->setVisible(starting);
    loading_->setVisible(starting);
    // The selected line is part of this condition, which is why it can be read below without
    // another check.
    const bool showDistances = !starting && advanced && line;
    distances_->setVisible(showDistances);
    // A plus sign means the playhead is past that edge. For a caption from 2 s to 4.5 s and a
    // playhead at 2.25 s the text reads "+250 ms  -2250 ms".
    if (showDistances)
        distances_->setText(QString::asprintf("%+.0f ms  %+.0f ms", (playhead - line->start) * 1000,
                                              (playhead - line->end) * 1000));
}
