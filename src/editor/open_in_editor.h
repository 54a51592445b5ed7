#pragma once

class AppModel;
class EditorModel;

// Hands what the transcription model has so far (the signers' captions, the
// signing activity and the video) over to the editor, and switches the main
// window to editing, even when the user kept the editor's unsaved captions.
// Nothing without a video or without any transcript. Lives with the editor
// so that the transcription model knows nothing of it.
void openInEditor(AppModel& app, EditorModel& editor);
