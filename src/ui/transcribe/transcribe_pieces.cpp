/*
 * Creates each piece of the screen under the given parent and returns it as a plain QWidget, so
 * callers need not include the concrete classes. Only transcriptPanel() does more: it also ties
 * the panel's text size to a NumberSetting.
 */
#include "ui/transcribe/transcribe_pieces.h"

#include "ui/kit/number_setting.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/transcript_text_size.h"
#include "ui/transcribe/signer_name_field.h"
#include "ui/transcribe/signers_list.h"
#include "ui/transcribe/timeline.h"
#include "ui/transcribe/transcript_panel.h"
#include "ui/transcribe/video_stage.h"

namespace TranscribePieces {

QWidget* videoStage(AppModel& model, QWidget* parent)
{
    return new VideoStage(model, parent);
}

QWidget* timeline(AppModel& model, QWidget* parent)
{
    return new Timeline(model, parent);
}

QWidget* transcriptPanel(AppModel& model, EditorModel& editor, UserDefaults& defaults, QWidget* parent)
{
    auto* textSize = new NumberSetting(transcriptTextSizeKey, defaultTranscriptTextSize, defaults);
    auto* panel = new TranscriptPanel(model, editor, textSize->value(), parent);
    // The setting is made before the panel, which needs its first value, and is then handed to the
    // panel as a child, so that it lives as long as the panel that follows it.
    textSize->setParent(panel);
    ReactionPump::shared().attach(textSize, &NumberSetting::changed, panel,
                                  [panel, textSize] { panel->setTextSize(textSize->value()); });
    return panel;
}

QWidget* signerNameField(AppModel& model, QWidget* parent)
{
    return new SignerNameField(model, parent);
}

QWidget* signersList(AppModel& model, QWidget* parent)
{
    return new SignersList(model, parent);
}

}  // namespace TranscribePieces
