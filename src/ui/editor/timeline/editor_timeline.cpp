/*
 * Builds the header over the lanes and keeps buttons, slider, label and lanes in step with one
 * shared window, the view start and span held by the model. The buttons change it through the
 * lanes' scroll handling, the slider writes the start directly, and the reactions write it when
 * the duration, selection or playhead changes. The window's own change signals then come back
 * through the pump to refresh the header and repaint the lanes, so the code that moves the window
 * does not touch the controls itself.
 */
#include "ui/editor/timeline/editor_timeline.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "ui/editor/timeline/timeline_lanes.h"
#include "ui/editor/timeline/timeline_scale.h"
#include "ui/editor/timeline/timeline_window.h"
#include "ui/kit/bool_setting.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/focus_mark.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The slider counts milliseconds; its range never shrinks below one.
constexpr double sliderUnit = 1000;
constexpr double smallestSliderRange = 0.001;
// The two factors are reciprocals (1.5 × 2/3 = 1), so a step out followed by a step in cancels as
// long as no limit of the window cuts either of them.
constexpr double zoomOutFactor = 1.5;
constexpr double zoomInFactor = 2.0 / 3.0;

CapsuleButton* zoomButton(const QString& symbol, const QString& help, QWidget* parent)
{
    auto* button = new CapsuleButton(QString(), parent);
    button->setSymbol(symbol);
    button->setStyle(CapsuleButton::Style::plain);
    button->setPadding(4);
    button->setToolTip(help);
    return button;
}

}  // namespace

EditorTimeline::EditorTimeline(EditorModel& editor, StyleStore& styles, BoolSetting& atOnce, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    zoomOut_ = zoomButton(QStringLiteral("minus.magnifyingglass"), QStringLiteral("Show more time"), this);
    zoomIn_ = zoomButton(QStringLiteral("plus.magnifyingglass"), QStringLiteral("Show less time, in more detail"),
                         this);
    spanText_ = textLabel(QString(), Fonts::rounded(11), Theme::secondaryText, this);
    // The fixed width keeps the slider beside it from shifting and resizing as the text changes
    // with the zoom.
    spanText_->setFixedWidth(90);
    slider_ = new QSlider(Qt::Horizontal, this);
    // Tab reaches the zoom; a click leaves the keyboard to the editor's keys,
    // and the arrows zoom only while the slider has it.
    slider_->setFocusPolicy(Qt::TabFocus);
    FocusMark::claimKeys(slider_, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End});
    header->addWidget(zoomOut_);
    header->addWidget(zoomIn_);
    header->addWidget(spanText_);
    header->addWidget(slider_, 1);
    stack->addLayout(header);

    lanes_ = new TimelineLanes(editor, styles, this);
    stack->addWidget(lanes_);

    connect(zoomOut_, &CapsuleButton::clicked, this, [this] { zoom(zoomOutFactor); });
    connect(zoomIn_, &CapsuleButton::clicked, this, [this] { zoom(zoomInFactor); });
    // valueChanged fires for values set by code as well as by the user, which is why
    // refreshHeader() blocks the slider's signals.
    connect(slider_, &QSlider::valueChanged, this, &EditorTimeline::sliderMoved);

    ReactionPump& pump = ReactionPump::shared();
    // Attach order is run order: reset, then reveal, then follow.
    pump.attach(&editor, &EditorModel::durationChanged, this, [this] { resetView(); });
    pump.attach(&editor, &EditorModel::selectionChanged, this, [this] { revealSelection(); });
    pump.attach(&editor.playback(), &EditorPlayback::playheadChanged, this, [this] { followPlayhead(); });
    for (const auto signal : {&EditorTimelineWindow::viewStartChanged, &EditorTimelineWindow::spanChanged})
        pump.attach(&editor.timeline(), signal, this, [this] { refreshHeader(); });
    // Attached after the resetView() reaction to the same signal, so the header reads the window
    // already reset for the new duration.
    pump.attach(&editor, &EditorModel::durationChanged, this, [this] { refreshHeader(); });
    for (const auto signal : {&EditorTimelineWindow::viewStartChanged, &EditorTimelineWindow::spanChanged})
        pump.attach(&editor.timeline(), signal, lanes_, [this] { lanes_->update(); });
    for (const auto signal :
         {&EditorModel::durationChanged, &EditorModel::selectionChanged, &EditorModel::signingChanged,
          &EditorModel::tapAlongChanged, &EditorModel::pickedWordsChanged, &EditorModel::typingTextChanged})
        pump.attach(&editor, signal, lanes_, [this] { lanes_->update(); });
    for (const auto signal : {&EditorDocument::linesChanged, &EditorDocument::captionsChanged})
        pump.attach(&editor.document(), signal, lanes_, [this] { lanes_->update(); });
    pump.attach(&editor.thumbnails(), &EditorThumbnails::thumbsChanged, lanes_, [this] { lanes_->update(); });
    // A moved playhead repaints two narrow strips rather than all the lanes. If following it pages
    // the window, the viewStartChanged reaction repaints the rest.
    pump.attach(&editor.playback(), &EditorPlayback::playheadChanged, lanes_, [this] { lanes_->playheadMoved(); });
    pump.attach(&atOnce, &BoolSetting::changed, lanes_, [this] { lanes_->update(); });
    pump.attach(&styles, &StyleStore::styleChanged, lanes_, [this] { lanes_->update(); });
    // The attachments answer changes to come, so the header is filled once here from the window as
    // it stands.
    refreshHeader();
}

void EditorTimeline::zoom(const double factor)
{
    // With no scroll distance just the factor acts. Going through the lanes adds the width and
    // playhead that the window calculation needs.
    lanes_->handleScroll(0, 0, factor);
}

void EditorTimeline::resetView()
{
    const TimelineWindow::Window window = TimelineWindow::reset(editor_.duration());
    editor_.timeline().setViewStart(window.viewStart);
    editor_.timeline().setSpan(window.span);
}

void EditorTimeline::revealSelection()
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    if (!line)
        return;
    // An empty result means the window stays where it is, so a selection that needs no scrolling
    // writes nothing to the model.
    if (const std::optional<double> start = TimelineWindow::revealed({editor_.timeline().viewStart(), editor_.timeline().span()},
                                                                      editor_.duration(), line->start, line->end))
        editor_.timeline().setViewStart(*start);
}

void EditorTimeline::followPlayhead()
{
    // Seeks made while scrubbing or dragging in the lanes move the playhead too, so they can page
    // the window through here.
    if (const std::optional<double> start =
            TimelineWindow::followed({editor_.timeline().viewStart(), editor_.timeline().span()}, editor_.duration(), editor_.playback().playhead()))
        editor_.timeline().setViewStart(*start);
}

void EditorTimeline::refreshHeader()
{
    spanText_->setText(TimelineScale::spanLabel(editor_.timeline().span()) + QStringLiteral(" shown"));
    // Without the blocker, setting the slider would call sliderMoved(), which would write the
    // start back rounded to milliseconds: 1.23456 s would become 1.235 s.
    const QSignalBlocker blocker(slider_);
    // For a 60 s video with 12 s shown the slider runs from 0 to 48000, and a start of 12.5 s is
    // 12500. When the window covers the whole video the range is 1 and the slider is disabled
    // below.
    const double range = std::max(editor_.duration() - editor_.timeline().span(), smallestSliderRange);
    slider_->setRange(0, std::max(1, int(std::lround(range * sliderUnit))));
    // The range has to be set first, because a slider cuts its value to the range it has at that
    // moment.
    slider_->setValue(int(std::lround(editor_.timeline().viewStart() * sliderUnit)));
    slider_->setEnabled(editor_.timeline().span() < editor_.duration());
}

void EditorTimeline::sliderMoved(const int value)
{
    editor_.timeline().setViewStart(TimelineWindow::clampStart(value / sliderUnit, editor_.timeline().span(), editor_.duration()));
}
