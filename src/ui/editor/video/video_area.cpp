#include "ui/editor/video/video_area.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "ui/editor/video/transport_bar.h"
#include "ui/editor/video/video_picture.h"
#include "ui/kit/bool_setting.h"
#include "ui/kit/focus_mark.h"
#include "ui/kit/reaction_pump.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The slider moves in milliseconds.
constexpr double stepsPerSecond = 1000;
// Its range never collapses, even with no duration.
constexpr double shortestRange = 0.01;

}  // namespace

VideoArea::VideoArea(EditorModel& editor, const StyleStore& store, const BoolSetting& atOnce,
                     const BoolSetting& advanced, EditorActions& actions, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , advanced_(advanced)
    , picture_(new VideoPicture(editor, store, atOnce, this))
    , slider_(new QSlider(Qt::Horizontal, this))
    , transport_(new TransportBar(editor, actions, this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(picture_, 1);
    // Tab reaches the scrubber; a click leaves the keyboard to the editor's
    // keys, and the arrows move the slider only while it has it.
    slider_->setFocusPolicy(Qt::TabFocus);
    FocusMark::claimKeys(slider_, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End});
    stack->addWidget(slider_);
    stack->addWidget(transport_);
    connect(slider_, &QSlider::valueChanged, this,
            [this](int value) { editor_.playback().seek(value / stepsPerSecond); });

    ReactionPump& pump = ReactionPump::shared();
    // The picture: every new frame; the captions it shows are worked out
    // again only when what they are made of changed. Forgetting them at
    // once, not through the pump, so no paint in between shows old ones.
    for (const auto signal : {&EditorPlayback::frameChanged, &EditorPlayback::playheadChanged})
        pump.attach(&editor_.playback(), signal, picture_, [this] { picture_->update(); });
    pump.attach(&editor_, &EditorModel::videoSizeChanged, picture_, [this] { picture_->update(); });
    connect(&editor_.document(), &EditorDocument::captionsChanged, picture_, &VideoPicture::captionsChanged);
    for (const auto signal : {&EditorModel::typingTextChanged, &EditorModel::selectionChanged})
        connect(&editor_, signal, picture_, &VideoPicture::captionsChanged);
    connect(&store, &StyleStore::styleChanged, picture_, &VideoPicture::captionsChanged);
    connect(&atOnce, &BoolSetting::changed, picture_, &VideoPicture::captionsChanged);
    pump.attach(&editor_.playback(), &EditorPlayback::playheadChanged, slider_, [this] { refreshSlider(); });
    pump.attach(&editor_, &EditorModel::durationChanged, slider_, [this] { refreshSlider(); });
    for (const auto signal : {&EditorPlayback::playheadChanged, &EditorPlayback::playingChanged,
                              &EditorPlayback::playingCaptionChanged, &EditorPlayback::startingChanged})
        pump.attach(&editor_.playback(), signal, transport_, [this] { refreshTransport(); });
    for (const auto signal :
         {&EditorModel::durationChanged, &EditorModel::frameRateChanged, &EditorModel::selectionChanged})
        pump.attach(&editor_, signal, transport_, [this] { refreshTransport(); });
    pump.attach(&editor_.document(), &EditorDocument::linesChanged, transport_, [this] { refreshTransport(); });
    pump.attach(&advanced, &BoolSetting::changed, transport_, [this] { refreshTransport(); });
    refreshSlider();
    refreshTransport();
}

int VideoArea::sliderSteps(const double duration)
{
    return int(std::lround(std::max(duration, shortestRange) * stepsPerSecond));
}

void VideoArea::refreshSlider()
{
    // A refresh is not the user's move: it must not seek.
    const QSignalBlocker blocker(slider_);
    slider_->setRange(0, sliderSteps(editor_.duration()));
    slider_->setValue(int(std::lround(editor_.playback().playhead() * stepsPerSecond)));
}

void VideoArea::refreshTransport()
{
    transport_->refresh(advanced_.value());
}
