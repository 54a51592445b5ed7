#pragma once

#include <QWidget>

class BoolSetting;
class EditorActions;
class EditorModel;
class QSlider;
class StyleStore;
class TransportBar;
class VideoPicture;

// The left column of the editor: the video with its captions, the position
// slider and the transport bar, stacked.
class VideoArea : public QWidget {
    Q_OBJECT

public:
    VideoArea(EditorModel& editor, const StyleStore& store, const BoolSetting& atOnce, const BoolSetting& advanced,
              EditorActions& actions, QWidget* parent = nullptr);

    VideoPicture* picture() const { return picture_; }
    QSlider* slider() const { return slider_; }
    TransportBar* transport() const { return transport_; }

    // The slider's whole range, in its steps.
    static int sliderSteps(double duration);

private:
    void refreshSlider();
    void refreshTransport();

    EditorModel& editor_;
    const BoolSetting& advanced_;
    VideoPicture* picture_;
    QSlider* slider_;
    TransportBar* transport_;
};
