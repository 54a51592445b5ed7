// The transcription model hands its captions over to the editor.

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "editor/open_in_editor.h"
#include "editor/standard_editor_ports.h"
#include "support/qt_printers.h"
#include "transcribe/app_model_fakes.h"

#include <gtest/gtest.h>

namespace {

// Answers the question before replacing unsaved captions with `replace`.
struct ReplaceDialogs final : EditorDialogs {
    bool replace = true;
    // Counts the calls of confirm, so a test can tell that the question was put exactly once.
    int asked = 0;

    // The choosers answer as if cancelled, which leaves confirm as the one dialog a test steers.
    std::optional<QString> chooseVideo(const QString&, const QString&) override { return std::nullopt; }
    bool confirm(const QString&, const QString&, const QString&) override
    {
        ++asked;
        return replace;
    }
    std::optional<QString> chooseSaveFile(const QString&, const std::optional<QString>&, const QString&) override
    {
        return std::nullopt;
    }
    bool askReplace(const CaptionFile::ReplaceQuestion&) override { return false; }
    QStringList openFiles(const OpenPanel&) override { return {}; }
    std::optional<int> choose(const Alert&) override { return std::nullopt; }
};

// A transcription model with an editor beside it, both on the same fake media. The editor takes
// the styles by reference at construction, so they are declared before it and destroyed after it.
// The two raw pointers reach into objects handed over to the editor's ports and must not be used
// once the editor is gone.
struct HandOver : AppModelFixture {
    StyleStore styles{defaults};
    ReplaceDialogs* editorDialogs = nullptr;
    ManualTasks* editorTasks = nullptr;
    std::unique_ptr<EditorModel> editor;

    HandOver()
    {
        auto d = std::make_unique<ReplaceDialogs>();
        auto t = std::make_unique<ManualTasks>();
        // Taken before the moves below, which leave both unique pointers empty.
        editorDialogs = d.get();
        editorTasks = t.get();
        editor = std::make_unique<EditorModel>(
            standardEditorPorts({.dialogs = std::move(d), .media = media, .tasks = std::move(t)}), styles);
    }

    // A finished run whose transcript says hello at 2 s.
    void transcribe()
    {
        model->setRun(RunState::running);
        // The clock is moved before the events it should time: text and the start of signing come
        // at 2 s, the end of signing at 4 s, which leaves a single signing span.
        model->clock().setValue(2.0);
        model->receiveText(QStringLiteral("Hello there."), QStringLiteral("Hello there."));
        model->signingChanged(true);
        model->clock().setValue(4.0);
        model->signingChanged(false);
        model->setEndedAt(6.0);
        model->setRun(RunState::finished);
    }

    // The text of the editor's lines without their times, for comparing with a plain list.
    QStringList editorTexts() const
    {
        QStringList texts;
        for (const Captions::Line& line : editor->document().lines())
            texts << line.text;
        return texts;
    }
};

TEST(OpenInEditor, HandsTheTranscriptSigningAndVideoOver)
{
    HandOver f;
    f.openLoaded(QStringLiteral("/videos/talk.mp4"), 10);
    f.transcribe();

    openInEditor(*f.model, *f.editor);

    EXPECT_EQ(f.model->mode(), AppMode::edit);
    EXPECT_EQ(f.editorTexts(), QStringList{QStringLiteral("Hello there.")});
    EXPECT_EQ(f.editor->sourceURL(), QStringLiteral("/videos/talk.mp4"));
    EXPECT_EQ(f.editor->duration(), 10);
    EXPECT_EQ(f.editor->videoSize(), QSizeF(640, 480));
    // The expected span is read from the transcription model, so the test checks that it is
    // carried over unchanged. The size check must stop the test before spans[0] is read from an
    // empty list.
    const SigningSpans spans = f.model->allSigningSpans();
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(f.editor->signing(), (std::vector<CaptionFile::SigningSpan>{{spans[0].lower, spans[0].upper}}));
    // The captions now exist in the editor but in no file, so they count as unsaved.
    EXPECT_TRUE(f.editor->document().dirty());
}

TEST(OpenInEditor, DoesNothingWithoutAVideoOrATranscript)
{
    // The first round has neither video nor transcript; the second has a video but no transcript.
    // Both must leave the mode and the editor untouched.
    for (const bool video : {false, true}) {
        HandOver f;
        if (video)
            f.openLoaded();
        openInEditor(*f.model, *f.editor);
        EXPECT_NE(f.model->mode(), AppMode::edit);
        EXPECT_FALSE(f.editor->hasVideo());
    }
}

TEST(OpenInEditor, ShowsTheEditorEvenWhenItsCaptionsAreKept)
{
    HandOver f;
    f.openLoaded(QStringLiteral("/videos/talk.mp4"), 10);
    f.transcribe();
    Captions unsaved;
    unsaved.words = {Word{.w = QStringLiteral("mine"), .t = 3, .e = 4}};
    f.editor->document().setCaptions(unsaved);
    // The dirty mark is what makes these captions unsaved, and so makes the handover ask before
    // replacing them.
    f.editor->document().setDirty(true);
    f.editorDialogs->replace = false;

    openInEditor(*f.model, *f.editor);

    EXPECT_EQ(f.editorDialogs->asked, 1);
    EXPECT_EQ(f.editorTexts(), QStringList{QStringLiteral("mine")});
    // Refusing keeps the word "mine", yet the mode still changes, so the user sees the captions
    // that were kept.
    EXPECT_EQ(f.model->mode(), AppMode::edit);
}

}  // namespace
