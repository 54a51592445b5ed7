#pragma once

#include "ui/kit/transcript_text_size.h"
#include "ui/settings/settings_form.h"

class AppModel;
class BoolSetting;
class CapsuleButton;
class NumberSetting;
class QLabel;
class QSlider;
class Toggle;
class UserDefaults;

// The Transcript tab: the transcript's text size, times beside the
// sentences, swear words in full, lines at once in the caption editor, and
// how far captions move earlier. Every change is stored at once.
class TranscriptSettings : public SettingsForm {
    Q_OBJECT

public:
    TranscriptSettings(AppModel& model, UserDefaults& defaults, QWidget* parent = nullptr);

    static constexpr double defaultTextSize = defaultTranscriptTextSize;
    static constexpr int minTextSize = 13;
    static constexpr int maxTextSize = 30;
    static constexpr double maxLag = 4;
    static constexpr double lagStep = 0.25;

    // "17 pt": the stored size without its fraction.
    static QString textSizeText(double size);
    // "1.50 s".
    static QString lagText(double seconds);

    QSlider* textSizeSlider() const { return slider_; }
    Toggle* toggle(const QString& label) const;
    CapsuleButton* lagDown() const { return lagDown_; }
    CapsuleButton* lagUp() const { return lagUp_; }
    QString textSizeShown() const;
    QString lagShown() const;

private:
    QWidget* textSizeRow(QWidget* parent);
    QWidget* lagStepper(QWidget* parent);
    Toggle* addToggle(QWidget* section, const QString& label, std::function<void(bool)> changed);
    void stepLag(double by);
    void refresh();

    AppModel& model_;
    BoolSetting* atOnce_;
    NumberSetting* textSize_;
    QSlider* slider_ = nullptr;
    QLabel* textSizeValue_ = nullptr;
    QLabel* lagValue_ = nullptr;
    CapsuleButton* lagDown_ = nullptr;
    CapsuleButton* lagUp_ = nullptr;
    QList<Toggle*> toggles_;
};
