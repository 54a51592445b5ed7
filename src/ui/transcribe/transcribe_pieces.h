#pragma once

class AppModel;
class EditorModel;
class QWidget;
class UserDefaults;

// The parts of the transcription screen that live in files of their own:
// the screen and its step guide make them here, by these names, and place
// them. Each stands in the layout as an empty place of its name until its
// widget moves in.
namespace TranscribePieces {

// The picture with the signer box; takes all the room the column leaves.
QWidget* videoStage(AppModel& model, QWidget* parent);
// The part chooser under the stage.
QWidget* timeline(AppModel& model, QWidget* parent);
// The side column's live transcript, with the signers and their names.
QWidget* transcriptPanel(AppModel& model, EditorModel& editor, UserDefaults& defaults, QWidget* parent);
// The name of the signer about to be transcribed.
QWidget* signerNameField(AppModel& model, QWidget* parent);
// The finished signers, with their remove buttons.
QWidget* signersList(AppModel& model, QWidget* parent);

}  // namespace TranscribePieces
