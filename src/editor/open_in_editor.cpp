/*
 * Opens the editor only for a video with a transcript or at least one signer, and loads the
 * transcription there before the window changes to editing mode.
 */
#include "editor/open_in_editor.h"

#include "editor/editor_model.h"
#include "transcribe/app_model.h"

void openInEditor(AppModel& app, EditorModel& editor)
{
    if (!app.video())
        return;
    if (!app.hasTranscript() && app.signers().empty())
        return;
    std::vector<CaptionFile::SigningSpan> signing;
    for (const SigningSpan& span : app.allSigningSpans())
        signing.push_back({span.lower, span.upper});
    editor.opening().openTranscription(*app.video(), app.captionsDocument(), std::move(signing), app.transcriptEnd());
    app.setMode(AppMode::edit);
}
