#include "ui/transcribe/transcribe_pieces.h"

#include "platform/user_defaults.h"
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
    const double textSize = defaults.doubleValue(QStringLiteral("transcriptTextSize")).value_or(17);
    return new TranscriptPanel(model, editor, textSize, parent);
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
