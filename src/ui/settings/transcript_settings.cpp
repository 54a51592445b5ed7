/*
 * Ties the transcript, caption and timing controls to their stored values. Times, swear words and
 * lag live in the model; the text size and the line display live in two setting objects over
 * UserDefaults. A control writes its value, the change signal comes back through the pump, and
 * refresh copies the values into the widgets, with signals blocked where a write would otherwise
 * start the circle again. Only the text size slider calls refresh itself.
 */
#include "ui/settings/transcript_settings.h"

#include "captions/captions.h"
#include "platform/user_defaults.h"
#include "transcribe/app_model.h"
#include "ui/kit/bool_setting.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/number_setting.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/kit/toggle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

// The labels are also the keys by which toggle() finds a switch, so no two may be alike.
const QString showTimesLabel = QStringLiteral("Show times beside the sentences");
const QString showOffensiveLabel = QStringLiteral("Show swear words in full");
const QString atOnceLabel = QStringLiteral("Show each line all at once");

}  // namespace

TranscriptSettings::TranscriptSettings(AppModel& model, UserDefaults& defaults, QWidget* parent)
    : SettingsForm(parent)
    , model_(model)
    , atOnce_(new BoolSetting(Captions::linesAtOnceKey(), true, defaults, this))
    , textSize_(new NumberSetting(transcriptTextSizeKey, defaultTextSize, defaults, this))
{
    QWidget* transcript = addSection();
    addLabelledRow(transcript, QStringLiteral("Text size"), textSizeRow(transcript));
    addToggle(transcript, showTimesLabel, [this](bool on) { model_.setShowTimes(on); });
    addToggle(transcript, showOffensiveLabel, [this](bool on) { model_.setShowOffensive(on); });
    addRow(transcript, note(QStringLiteral("Off: they're masked, like f***."), transcript));

    QWidget* editor = addSection(QStringLiteral("Caption editor"));
    addToggle(editor, atOnceLabel, [this](bool on) { atOnce_->setValue(on); });
    addRow(editor, note(QStringLiteral("The whole line appears at once, instead of word by word as it's signed. This "
                                       "applies to the editor, saved videos and caption files. Turn it off to get the "
                                       "word timing back."),
                        editor));

    QWidget* timing = addSection(QStringLiteral("Timing in saved captions"));
    addLabelledRow(timing, QStringLiteral("Move captions earlier by"), lagStepper(timing));
    addRow(timing, note(QStringLiteral("Text comes back a moment after the signing. This moves each caption's time "
                                       "back so it lines up with the signing. 1.5 seconds suits most videos."),
                        timing));

    auto& pump = ReactionPump::shared();
    // The three signals must have the same signature, or this list of member pointers would not
    // compile.
    for (auto changed : {&AppModel::showTimesChanged, &AppModel::showOffensiveChanged, &AppModel::lagSecondsChanged})
        pump.attach(&model_, changed, this, [this] { refresh(); });
    pump.attach(atOnce_, &BoolSetting::changed, this, [this] { refresh(); });
    // Comes last because it uses the slider, value labels, buttons and switches that the rows
    // above create, and it gives them their first values.
    refresh();
}

// Shows the stored size cut to whole points, even where the slider cannot follow: 14.9 reads "14
// pt". The bounds of a billion keep the cast to qint64 in range, and infinity or NaN reads as the
// default size.
QString TranscriptSettings::textSizeText(const double size)
{
    // A hand-edited settings file may hold any number.
    const double whole = std::isfinite(size) ? std::trunc(std::clamp(size, -1e9, 1e9)) : defaultTextSize;
    return QString::number(qint64(whole)) + QStringLiteral(" pt");
}

QString TranscriptSettings::lagText(const double seconds)
{
    // Two decimals are always written, so 1.5 reads "1.50 s".
    return QString::asprintf("%.2f s", seconds);
}

QWidget* TranscriptSettings::textSizeRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    slider_ = new QSlider(Qt::Horizontal, row);
    slider_->setRange(minTextSize, maxTextSize);
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    slider_->setFixedWidth(200);
    textSizeValue_ = textLabel({}, Fonts::mono(Theme::bodySize), Theme::secondaryText, row);
    // The fixed width keeps the slider from shifting when the number gains or loses a digit.
    textSizeValue_->setFixedWidth(44);
    textSizeValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(slider_);
    layout->addWidget(textSizeValue_);
    // Stores the new size and refreshes directly, as the constructor attaches no reaction to
    // textSize_.
    connect(slider_, &QSlider::valueChanged, this, [this](int size) {
        textSize_->setValue(double(size));
        refresh();
    });
    return row;
}

QWidget* TranscriptSettings::lagStepper(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    lagValue_ = textLabel({}, Fonts::mono(Theme::bodySize), Theme::secondaryText, row);
    lagDown_ = new CapsuleButton(QStringLiteral("−"), row);
    lagUp_ = new CapsuleButton(QStringLiteral("+"), row);
    lagDown_->setAccessibleName(QStringLiteral("Earlier by less"));
    lagUp_->setAccessibleName(QStringLiteral("Earlier by more"));
    // Holding a button down repeats its click, and each repeat moves the lag by one more step.
    lagDown_->setAutoRepeat(true);
    lagUp_->setAutoRepeat(true);
    layout->addWidget(lagValue_);
    layout->addWidget(lagDown_);
    layout->addWidget(lagUp_);
    connect(lagDown_, &CapsuleButton::clicked, this, [this] { stepLag(-lagStep); });
    connect(lagUp_, &CapsuleButton::clicked, this, [this] { stepLag(lagStep); });
    return row;
}

// Adds a switch that reports each change to `changed`. It is not given its stored value here;
// refresh does that, finding the switch through toggles_.
Toggle* TranscriptSettings::addToggle(QWidget* section, const QString& label, std::function<void(bool)> changed)
{
    auto* toggle = new Toggle(label, section);
    connect(toggle, &Toggle::toggled, this, std::move(changed));
    addRow(section, toggle);
    toggles_.append(toggle);
    return toggle;
}

Toggle* TranscriptSettings::toggle(const QString& label) const
{
    for (Toggle* toggle : toggles_) {
        if (toggle->accessibleName() == label)
            return toggle;
    }
    // An unknown label gives null, which refresh does not check for.
    return nullptr;
}

void TranscriptSettings::stepLag(const double by)
{
    // Clamping stops repeated steps at 0 and at maxLag. Nothing is drawn here: the new lag reaches
    // the label and buttons through lagSecondsChanged and refresh.
    model_.setLagSeconds(std::clamp(model_.lagSeconds() + by, 0.0, maxLag));
}

QString TranscriptSettings::textSizeShown() const
{
    return textSizeValue_->text();
}

QString TranscriptSettings::lagShown() const
{
    return lagValue_->text();
}

void TranscriptSettings::refresh()
{
    const double size = textSize_->value();
    {
        // Without the blocker, showing a size would also store it: a fraction would be cut off,
        // and a size out of range would be replaced by the nearest limit.
        const QSignalBlocker blocker(slider_);
        // NaN passes through clamp unchanged, and casting it to int is undefined. A size that is
        // not finite therefore leaves the slider where it is, while the label shows the default.
        if (std::isfinite(size))
            slider_->setValue(int(std::clamp(size, double(minTextSize), double(maxTextSize))));
    }
    textSizeValue_->setText(textSizeText(size));
    // Each label listed here must have been given to addToggle, because the switch found for it is
    // used at once.
    const std::pair<QString, bool> toggled[] = {
        {showTimesLabel, model_.showTimes()}, {showOffensiveLabel, model_.showOffensive()}, {atOnceLabel, atOnce_->value()}};
    for (const auto& [label, on] : toggled) {
        // toggled fires for setChecked as well as for clicks, so an unblocked switch would write
        // the value straight back to where it was just read.
        const QSignalBlocker blocker(toggle(label));
        toggle(label)->setChecked(on);
    }
    const double lag = model_.lagSeconds();
    lagValue_->setText(lagText(lag));
    // Each button goes dead at its end of the range, the same 0 to maxLag that stepLag clamps to.
    lagDown_->setEnabled(lag > 0);
    lagUp_->setEnabled(lag < maxLag);
}
