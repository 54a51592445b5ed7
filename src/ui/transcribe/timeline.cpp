/*
 * Shows the model's video, trim and run state as a track, texts and buttons, and turns input into
 * calls on the model. No position is kept here: a press, drag or arrow key calls seek(), a button
 * sets the trim, and the model's signals lead back to refresh(), which sets the texts and repaints
 * the track. The track works out its scale afresh through geometry() for each paint, key or scrub,
 * so drawing and pointing agree. During an active run refresh() disables the track and hides the
 * trim buttons.
 */
#include "ui/transcribe/timeline.h"

#include "platform/time_texts.h"
#include "transcribe/app_model.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/focus_mark.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/transcribe/timeline_track.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The knob reaches half its width past either end of the track: the track
// row keeps that room so that the knob is never cut off.
constexpr int knobRoom = 8;
// How far an arrow key moves the playhead, in seconds; with Shift.
constexpr double arrowStep = 1;
constexpr double shiftArrowStep = 10;

}  // namespace

// The track row: painted from the model, scrubbed with the left button.
class Timeline::Track : public QWidget {
public:
    Track(AppModel& model, QWidget* parent)
        : QWidget(parent)
        , model_(model)
    {
        setFixedHeight(20);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Tab reaches the playhead, the arrows move it; a click leaves the
        // keyboard where it was, as the run keys want.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("Playhead"));
        FocusMark::claimKeys(this, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End});
    }

    // Hides QWidget::geometry(): on a Track this gives the scale, not the widget's rectangle. A
    // row 316 wide has a track of 316 - 2 * 8 = 300.
    TimelineTrack geometry() const
    {
        const auto& video = model_.video();
        return {video ? std::optional(video->duration) : std::nullopt, double(width() - 2 * knobRoom),
                model_.trimStart(), model_.trimEnd()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // From here x = 0 is the track's left end; scrub() takes off the same knobRoom to get
        // there.
        painter.translate(knobRoom, 0);
        const TimelineTrack track = geometry();
        const qreal top = (height() - 8) / 2.0;
        const auto capsule = [&](double left, double width, const QColor& colour) {
            painter.setBrush(colour);
            painter.drawRoundedRect(QRectF(left, top, width, 8), 4, 4);
        };
        capsule(0, track.width, Theme::withAlpha(Qt::white, 0.12));
        // Without a trim the chosen part is the whole track, painted faint white instead of
        // accent. The test must match partChosen(), which governs the range text.
        const bool chosen = model_.trimStart() > 0 || model_.trimEnd();
        const auto [partLeft, partWidth] = track.chosenPart();
        capsule(partLeft, partWidth, chosen ? Theme::withAlpha(Theme::accent, 0.45) : Theme::withAlpha(Qt::white, 0.18));
        // Any state but idle shows progress, a wider test than the isActive() of refresh(). A
        // playhead still before the part's start gives width 0 and draws nothing.
        if (model_.run() != RunState::idle) {
            const auto [left, width] = track.progress(model_.playhead());
            if (width > 0)
                capsule(left, width, Theme::accent);
        }
        const QRectF knob(track.knobLeft(model_.playhead()), (height() - 16) / 2.0, 16, 16);
        painter.setBrush(Theme::withAlpha(Qt::black, 0.12));
        painter.drawEllipse(knob.adjusted(-1.5, -1.5, 1.5, 1.5));
        painter.setBrush(Theme::withAlpha(Qt::black, 0.2));
        painter.drawEllipse(knob.adjusted(-0.5, -0.5, 0.5, 0.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(knob);
        if (FocusMark::shown(*this)) {
            QPainterPath ring;
            ring.addEllipse(knob.adjusted(-2, -2, 2, 2));
            FocusMark::paint(painter, ring);
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // The steps are clamped to the whole video, not to the chosen part: from 4 seconds, Shift
        // and Left gives max(0, 4 - 10) = 0. Other keys go to QWidget, which leaves them for the
        // parent.
        const TimelineTrack track = geometry();
        const double step = event->modifiers() & Qt::ShiftModifier ? shiftArrowStep : arrowStep;
        switch (event->key()) {
        case Qt::Key_Left: return model_.seek(std::max(0.0, model_.playhead() - step));
        case Qt::Key_Right: return model_.seek(std::min(track.duration, model_.playhead() + step));
        case Qt::Key_Home: return model_.seek(0);
        case Qt::Key_End: return model_.seek(track.duration);
        default: QWidget::keyPressEvent(event);
        }
    }

    void mousePressEvent(QMouseEvent* event) override { scrub(event); }
    void mouseMoveEvent(QMouseEvent* event) override { scrub(event); }

private:
    void scrub(QMouseEvent* event)
    {
        // A move event has no button() of its own, so the held buttons() are tested; a drag with
        // only another button held seeks nothing.
        if (event->buttons() & Qt::LeftButton)
            model_.seek(geometry().scrubTime(event->position().x() - knobRoom));
    }

    AppModel& model_;
};

Timeline::Timeline(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , track_(new Track(model, this))
    , position_(textLabel(QString(), Fonts::mono(13, QFont::Medium), Theme::secondaryText, this))
    , range_(textLabel(QString(), Fonts::rounded(13), Theme::secondaryText, this))
    , startHere_(new CapsuleButton(QStringLiteral("Start here"), this))
    , endHere_(new CapsuleButton(QStringLiteral("End here"), this))
    , wholeVideo_(new CapsuleButton(QStringLiteral("Whole video"), this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(track_);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(4, 0, 4, 0);
    controls->setSpacing(10);
    controls->addWidget(position_);
    controls->addWidget(range_);
    controls->addStretch();
    startHere_->setToolTip(QStringLiteral("Begin transcribing at the playhead"));
    endHere_->setToolTip(QStringLiteral("Stop transcribing at the playhead"));
    for (CapsuleButton* button : {startHere_, endHere_, wholeVideo_})
        controls->addWidget(button);
    stack->addLayout(controls);

    connect(startHere_, &QAbstractButton::clicked, this, [this] { model_.markTrimStart(); });
    connect(endHere_, &QAbstractButton::clicked, this, [this] { model_.markTrimEnd(); });
    connect(wholeVideo_, &QAbstractButton::clicked, this, [this] {
        // These are the values partChosen() takes for no part, so the refresh that follows hides
        // this button and the range text.
        model_.setTrimStart(0);
        model_.setTrimEnd(std::nullopt);
    });

    ReactionPump& pump = ReactionPump::shared();
    for (const auto signal : {&AppModel::videoChanged, &AppModel::playheadChanged, &AppModel::trimStartChanged,
                              &AppModel::trimEndChanged, &AppModel::runChanged})
        pump.attach(&model_, signal, this, [this] { refresh(); });
    refresh();
}

bool Timeline::partChosen() const
{
    // An end counts once it is set, even where it equals the duration.
    return model_.trimStart() > 0 || model_.trimEnd();
}

void Timeline::refresh()
{
    // A disabled track gets neither mouse nor key input, so the playhead cannot be moved from here
    // during an active run.
    const bool active = isActive(model_.run());
    const TimelineTrack track = track_->geometry();
    position_->setText(playTimeText(model_.playhead()) + QStringLiteral(" / ") + playTimeText(track.duration));
    range_->setVisible(partChosen());
    // track.trimEnd is the duration when the model has no end: a start at 10 in a 60-second video
    // reads as 10 to 60 seconds.
    range_->setText(QStringLiteral("Transcribes ") + playTimeText(model_.trimStart()) + QStringLiteral(" to ") +
                    playTimeText(track.trimEnd));
    track_->setEnabled(!active);
    startHere_->setVisible(!active);
    endHere_->setVisible(!active);
    wholeVideo_->setVisible(!active && partChosen());
    // The track listens to no signal itself; without this it would keep its old picture.
    track_->update();
}

QWidget* Timeline::track() const
{
    return track_;
}
