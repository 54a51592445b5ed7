/*
 * Checks how opening files, or handing over a finished transcription, replaces what the editor
 * holds. A test places files in its folder, lines up the answers for the dialogs and starts the
 * load; the slow steps wait in the manual tasks until runWork() or settle() runs them, so the
 * state in between can be checked too. A load that succeeds replaces captions, video, selection
 * and undo history together. One that fails, is cancelled or is overtaken by a newer one must
 * leave no trace in the document.
 */
#include "editor_files_fixture.h"

#include "captions/caption_style.h"
#include "editor/sibling_files.h"

#include <QSignalSpy>

namespace {

using EditorOpen = EditorFilesTest;

const QString noCaptionsYet = QStringLiteral("No captions yet: click New (or G) to add one at the video, then type it.");

TEST_F(EditorOpen, PairsTheFilesWithPartnersFoundNextToThem)
{
    // With one file given, its partner has the same base name, whatever the case of the extension,
    // and .srt is preferred to .ass. With several given, the first video and the first caption
    // file in the list win, even if their names differ: the last case joins other.mp4 with
    // talk.ass. A video list without captions takes the partner of its first video.
    const struct {
        QStringList folder;  // every file there holds a caption naming it
        QStringList given;
        const char* video;
        const char* captionFile;
        CaptionFile::Format format;
    } cases[] = {
        {{"talk.mp4", "talk.srt"}, {"talk.srt"}, "talk.mp4", "talk.srt", CaptionFile::Format::srt},
        {{"talk.mp4", "talk.SRT"}, {"talk.SRT"}, "talk.mp4", "talk.SRT", CaptionFile::Format::srt},
        {{"talk.mp4", "talk.ass", "talk.SRT"}, {"talk.mp4"}, "talk.mp4", "talk.SRT", CaptionFile::Format::srt},
        {{"talk.mp4", "talk.ass", "talk.srt"}, {"talk.mp4"}, "talk.mp4", "talk.srt", CaptionFile::Format::srt},
        {{"talk.mp4", "talk.ssa"}, {"talk.mp4"}, "talk.mp4", "talk.ssa", CaptionFile::Format::ass},
        {{"talk.mp4", "other.mp4", "talk.srt", "other.srt"}, {"talk.mp4", "other.mp4"}, "talk.mp4", "talk.srt",
         CaptionFile::Format::srt},
        {{"talk.mp4", "other.mp4", "talk.ass", "other.srt"}, {"talk.ass", "other.mp4", "other.srt", "talk.mp4"},
         "other.mp4", "talk.ass", CaptionFile::Format::ass},
    };
    for (const auto& c : cases) {
        const QString label = c.given.join(u' ');
        SCOPED_TRACE(label.toStdString());
        // The position in the table names the folder, so the files of one case can't turn up as
        // partners in the next.
        const QString folder = path(QString::number(&c - cases));
        QDir().mkpath(folder);
        for (const QString& name : c.folder) {
            // Each caption file names itself in its only caption, so the text in the editor shows
            // which file was read.
            const QByteArray line = "from " + name.toUtf8();
            const QString file = QDir(folder).filePath(name);
            if (name.endsWith(QStringLiteral(".mp4")))
                QFile::copy(QStringLiteral(KELVO_OPEN_VIDEOS "/clip.mp4"), file);
            else
                placeFile(QDir(folder).filePath(name),
                          isCaptionFile(name) && !name.endsWith(QStringLiteral(".srt"), Qt::CaseInsensitive)
                              ? assText("x", line.constData())
                              : srtText({{0.5, 1.5, line.constData()}}));
        }
        QStringList given;
        for (const QString& name : c.given)
            given << QDir(folder).filePath(name);

        model.opening().open(given, true);
        tasks->settle();

        const QString video = QDir(folder).filePath(QString::fromUtf8(c.video));
        // Both paths are the same because this video plays without conversion. They differ once a
        // converted copy is played.
        EXPECT_EQ(model.sourceURL(), video);
        EXPECT_EQ(model.videoURL(), video);
        EXPECT_EQ(model.document().fileURL(), QDir(folder).filePath(QString::fromUtf8(c.captionFile)));
        EXPECT_EQ(model.document().fileFormat(), c.format);
        EXPECT_EQ(model.title(), QString::fromUtf8(c.captionFile));
        EXPECT_EQ(lineTexts(model), QStringList{QStringLiteral("from ") + QString::fromUtf8(c.captionFile)});
        // A partner found in the folder settles everything, so no panel or alert may come up.
        EXPECT_TRUE(dialogs->panels.empty());
        EXPECT_TRUE(dialogs->alerts.empty());
        EXPECT_EQ(model.message(), QString());
    }
}

// Starts from a changed document with an undo step, so anything left over from it would show up
// after the load.
TEST_F(EditorOpen, AnOpenedVideoReplacesEverythingInOneGo)
{
    open(numberedDocument(3));
    model.edits().commitText(0, QStringLiteral("changed"));
    ASSERT_EQ(stack.count(), 1);
    placeVideo(QStringLiteral("talk.mp4"));
    placeFile(QStringLiteral("talk.srt"), srtText({{0.8, 1.6, "Good morning"}, {2.0, 2.8, "everyone"}}));
    // The spans are stored under the path of the video, and opening that video has to bring them
    // back.
    CaptionFile::writeSigning({{0.5, 2.5}}, path(QStringLiteral("talk.mp4")));
    QSignalSpy loading(&model, &EditorModel::loadingChanged);

    model.opening().open({path(QStringLiteral("talk.srt"))}, true);

    // The task queue hasn't run yet, so this is the state while the load waits: the loading text
    // is already up.
    EXPECT_EQ(model.loading(), QStringLiteral("Opening talk.mp4…"));
    EXPECT_EQ(lineTexts(model).front(), QStringLiteral("changed")) << "the old captions stay while the video is probed";
    tasks->settle();

    EXPECT_EQ(model.loading(), std::nullopt);
    // One signal for the loading text going up and one for it being cleared.
    EXPECT_EQ(loading.count(), 2);
    EXPECT_EQ(lineTexts(model), (QStringList{QStringLiteral("Good morning"), QStringLiteral("everyone")}));
    // The cues of this file time whole captions only, and nothing was saved about its words, so
    // the words don't count as timed.
    EXPECT_FALSE(model.document().captions().wordTimed);
    EXPECT_NEAR(model.duration(), 3, 0.05);
    EXPECT_EQ(model.videoSize(), QSizeF(160, 120));
    EXPECT_EQ(model.frameRate(), 24.0);
    EXPECT_EQ(model.signing(), (std::vector<CaptionFile::SigningSpan>{{0.5, 2.5}}));
    // The first caption is selected and the playhead moves to its start, 0.8 s.
    EXPECT_EQ(model.selection(), 0);
    EXPECT_DOUBLE_EQ(model.playback().playhead(), 0.8);
    EXPECT_FALSE(model.document().dirty());
    EXPECT_EQ(stack.count(), 0) << "nothing to undo into the previous captions";
    EXPECT_EQ(model.document().assHeader(), std::nullopt);
    EXPECT_EQ(logEntries().back(), QStringLiteral("Opened talk.srt with talk.mp4: 2 lines, word timing no"));
}

// The video has another base name, so it isn't found as a partner and the user has to pick it. In
// the first round no answer is lined up, which counts as cancelling.
TEST_F(EditorOpen, ACaptionFileAloneAsksForItsVideo)
{
    placeFile(QStringLiteral("talk.srt"), srtText({{0.5, 1.5, "Hello"}}));
    placeVideo(QStringLiteral("recording.mp4"));

    openFiles({QStringLiteral("talk.srt")});

    ASSERT_EQ(dialogs->panels.size(), 1u);
    // This reference must not be used after the second open below, which adds a panel to the same
    // list and may move the elements.
    const EditorDialogs::OpenPanel& panel = dialogs->panels[0];
    EXPECT_EQ(panel.kinds, EditorDialogs::OpenPanel::Kinds::videos);
    EXPECT_FALSE(panel.several);
    EXPECT_EQ(panel.message, QStringLiteral("Choose the video for talk.srt."));
    EXPECT_EQ(panel.folder, QFileInfo(path(QStringLiteral("talk.srt"))).absolutePath());
    EXPECT_FALSE(model.hasVideo()) << "a cancelled panel opens nothing";
    EXPECT_EQ(model.message(), QString());
    EXPECT_TRUE(logEntries().isEmpty());

    // With an answer lined up, the same request goes through. The title still comes from the
    // caption file, not from the chosen video.
    dialogs->files.push_back({path(QStringLiteral("recording.mp4"))});
    openFiles({QStringLiteral("talk.srt")});

    EXPECT_EQ(model.sourceURL(), path(QStringLiteral("recording.mp4")));
    EXPECT_EQ(model.title(), QStringLiteral("talk.srt"));
    EXPECT_EQ(lineTexts(model), QStringList{QStringLiteral("Hello")});
}

TEST_F(EditorOpen, AVideoWithoutCaptionsAsksWhatToDo)
{
    enum class Then { nothing, empty, chosen };
    // The answer is the position of the button in the alert: 0 chooses captions, 1 starts with
    // none, 2 cancels. An empty answer stands for an alert closed without a button, and it has to
    // end like Cancel.
    const struct {
        const char* name;
        std::optional<int> answer;
        QStringList chosenCaptions;
        Then then;
    } cases[] = {
        {"cancel", 2, {}, Then::nothing},
        {"dismissed", std::nullopt, {}, Then::nothing},
        {"start with no captions", 1, {}, Then::empty},
        {"choose captions", 0, {QStringLiteral("notes/words.srt")}, Then::chosen},
        {"choose captions, then cancel", 0, {}, Then::nothing},
    };
    QDir().mkpath(path(QStringLiteral("notes")));
    // The file lies in a subfolder under another name, so it is reached only through the panel and
    // the alert still comes up.
    placeFile(QStringLiteral("notes/words.srt"), srtText({{1, 2, "Chosen words"}}));
    placeVideo(QStringLiteral("talk.mp4"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts again from these two captions, so an outcome that should change
        // nothing can be told from one that emptied or replaced them.
        EditorTest::open(numberedDocument(2));
        dialogs->alerts.clear();
        dialogs->panels.clear();
        dialogs->choices = {c.answer};
        // The last case leaves the list empty, so its panel is cancelled after the button was
        // pressed, and the captions must survive that too.
        if (!c.chosenCaptions.isEmpty())
            dialogs->files = {{path(c.chosenCaptions[0])}};

        openFiles({QStringLiteral("talk.mp4")});

        ASSERT_EQ(dialogs->alerts.size(), 1u);
        const EditorDialogs::Alert& alert = dialogs->alerts[0];
        EXPECT_EQ(alert.message, QStringLiteral("No captions found for talk.mp4"));
        EXPECT_EQ(alert.informative,
                  QStringLiteral("Choose its .srt or .ass file, or start with no captions and add them while watching."));
        EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("Choose Captions…"), QStringLiteral("Start With No Captions"),
                                              QStringLiteral("Cancel")}));
        // An empty answer never equals 0, so the dismissed alert skips this block.
        if (c.answer == 0) {
            ASSERT_EQ(dialogs->panels.size(), 1u);
            EXPECT_EQ(dialogs->panels[0].kinds, EditorDialogs::OpenPanel::Kinds::captions);
            EXPECT_EQ(dialogs->panels[0].folder, QFileInfo(path(QStringLiteral("talk.mp4"))).absolutePath());
        }
        switch (c.then) {
        case Then::nothing:
            EXPECT_EQ(lineTexts(model), (QStringList{QStringLiteral("c0 x0"), QStringLiteral("c1 x1")}));
            break;
        case Then::empty:
            EXPECT_TRUE(model.document().captions().words.empty());
            // An empty document starts out as word-timed, and no file is bound to it, so the title
            // falls back to the name of the video without its extension.
            EXPECT_TRUE(model.document().captions().wordTimed);
            EXPECT_EQ(model.document().fileURL(), std::nullopt);
            EXPECT_EQ(model.document().fileFormat(), std::nullopt);
            EXPECT_EQ(model.selection(), std::nullopt);
            EXPECT_EQ(model.title(), QStringLiteral("talk"));
            EXPECT_EQ(model.message(), noCaptionsYet);
            EXPECT_EQ(logEntries().back(), QStringLiteral("Opened no caption file with talk.mp4: 0 lines, word timing yes"));
            break;
        case Then::chosen:
            EXPECT_EQ(lineTexts(model), QStringList{QStringLiteral("Chosen words")});
            EXPECT_EQ(model.document().fileURL(), path(QStringLiteral("notes/words.srt")));
            break;
        }
    }
}

TEST_F(EditorOpen, OverlappingCuesAreCutAndCounted)
{
    // A caption overlaps only if it ends after the next one starts. In the first case 1.5 is cut
    // to 1.0 and 2.5 to 2.0, which makes two. In the second, the caption ending at 2.0 just
    // touches the next and isn't counted. In the last one nothing overlaps, so there is no
    // message.
    const struct {
        QByteArray file;
        QString message;
    } cases[] = {
        {srtText({{0.5, 1.5, "one"}, {1.0, 2.5, "two"}, {2.0, 2.9, "three"}}),
         QStringLiteral("2 captions overlapped the next one and now end where it starts.")},
        {srtText({{0.5, 1.5, "one"}, {1.0, 2.0, "two"}, {2.0, 2.9, "three"}}),
         QStringLiteral("1 caption overlapped the next one and now ends where it starts.")},
        {srtText({{0.5, 1.0, "one"}, {1.0, 2.0, "two"}}), QString()},
    };
    placeVideo(QStringLiteral("talk.mp4"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        placeFile(QStringLiteral("talk.srt"), c.file);
        openFiles({QStringLiteral("talk.srt")});
        EXPECT_EQ(model.message(), c.message);
        // Cutting overlaps on opening doesn't count as an unsaved change, unlike the removal of
        // captions that never showed.
        EXPECT_FALSE(model.document().dirty());
    }
}

TEST_F(EditorOpen, SavedWordTimesComeBackWithTheFile)
{
    openCaptioned(QStringLiteral("talk.mp4"), QStringLiteral("talk.srt"),
                  srtText({{0.5, 2.0, "Good morning everyone"}}));
    // The new times stay between the caption's start at 0.5 s and its end at 2.0 s. Saving has to
    // keep them apart from the cues, which hold only those two.
    Captions timed = model.document().captions();
    timed.wordTimed = true;
    timed.words[1].t = 1.1;
    timed.words[2].t = 1.6;
    model.document().apply(QStringLiteral("Time Words"), timed);
    model.document().save();
    ASSERT_EQ(model.message(), QStringLiteral("Saved talk.srt."));

    // Another document comes in between, so the times checked below must have been read back and
    // can't be left over in the model.
    EditorTest::open(numberedDocument(1));
    openFiles({QStringLiteral("talk.srt")});

    EXPECT_EQ(model.document().captions().words, timed.words);
    EXPECT_TRUE(model.document().captions().wordTimed);
    EXPECT_EQ(logEntries().back(), QStringLiteral("Opened talk.srt with talk.mp4: 1 lines, word timing yes"));
}

TEST_F(EditorOpen, CaptionsSavedWithNoTimeOnScreenAreRemoved)
{
    // The cues give "never" a full second, but the saved word times written below end it at 2.0 s,
    // where it starts. The saved times win, so the caption has no time on screen and is removed.
    const QByteArray file = srtText({{0.5, 1.5, "shown"}, {2.0, 3.0, "never"}});
    placeVideo(QStringLiteral("talk.mp4"));
    placeFile(QStringLiteral("talk.srt"), file);
    Captions kept = document({caption("shown", 0.5, 1.5), caption("never", 2.0, 2.0)});
    // The place of the record is worked out from the text of the caption file, so it has to be
    // given exactly the bytes placed above.
    QFile record(CaptionFile::wordTimingURL(QString::fromUtf8(file)));
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write(*kept.toJsonData());
    // Closing flushes the record to disk before the editor looks for it.
    record.close();

    openFiles({QStringLiteral("talk.srt")});

    EXPECT_EQ(lineTexts(model), QStringList{QStringLiteral("shown")});
    EXPECT_EQ(model.message(), EditorDocument::removedNeverShownMessage(1));
    EXPECT_TRUE(model.document().dirty()) << "saving writes the file without it";
}

TEST_F(EditorOpen, AFailedOpenLeavesTheEditorAsItWas)
{
    // The three loads fail at different stages. An unreadable caption file stops the load before
    // any loading text is shown; a bad video and a failed conversion stop it later, when the text
    // is already up and has to be cleared again.
    const struct {
        const char* name;
        QStringList files;
        std::optional<QString> conversionFailure;
        bool showedLoading;
        QString message;
    } cases[] = {
        {"a text file as the video", {QStringLiteral("talk.srt"), QStringLiteral("notes.txt")}, std::nullopt, true,
         QStringLiteral("The video can't be read (Invalid data found when processing input).")},
        {"a caption file that can't be read", {QStringLiteral("missing.srt"), QStringLiteral("talk.mp4")},
         std::nullopt, false, QStringLiteral("The file can't be read.")},
        {"a failed conversion", {QStringLiteral("talk.srt"), QStringLiteral("talk.mp4")},
         QStringLiteral("This video couldn't be converted. Save it as an MP4 and open that."), true,
         QStringLiteral("This video couldn't be converted. Save it as an MP4 and open that.")},
    };
    placeVideo(QStringLiteral("talk.mp4"));
    placeFile(QStringLiteral("talk.srt"), srtText({{0.5, 1.5, "kept"}}));
    placeFile(QStringLiteral("notes.txt"), "Notes about the talk\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a reason to convert, the video opens directly, so the good load that sets up
        // each round can't run into a scripted conversion failure.
        media->reason.reset();
        openFiles({QStringLiteral("talk.srt")});
        // The unsaved change and its undo step are what a failed load could destroy, so both are
        // compared afterwards.
        model.edits().commitText(0, QStringLiteral("kept and changed"));
        const int steps = stack.count();
        QSignalSpy loading(&model, &EditorModel::loadingChanged);
        if (c.conversionFailure) {
            // A reason makes the scripted media ask for a conversion, and the failure text then
            // makes that conversion fail.
            media->reason = QStringLiteral("so it can play");
            media->conversionFailure = c.conversionFailure;
        }

        openFiles(c.files);

        EXPECT_EQ(model.message(), c.message);
        EXPECT_EQ(model.loading(), std::nullopt);
        EXPECT_EQ(loading.isEmpty(), !c.showedLoading);
        EXPECT_EQ(model.sourceURL(), path(QStringLiteral("talk.mp4")));
        EXPECT_EQ(model.document().fileURL(), path(QStringLiteral("talk.srt")));
        EXPECT_EQ(lineTexts(model), QStringList{QStringLiteral("kept and changed")});
        EXPECT_TRUE(model.document().dirty());
        EXPECT_EQ(stack.count(), steps);
    }
}

// Bound to a file that it could not read, the editor would save it back
// empty; a file that is empty, or a script with no events, is simply empty.
TEST_F(EditorOpen, AFileWithTextButNoCaptionIsNeverBound)
{
    // Taking out the only dialogue line leaves a complete script without events. The text to
    // replace has to match what assText() writes exactly, or the script would keep its caption.
    const QByteArray script = assText("Script", "Hello").replace("Dialogue: 0,0:00:00.50,0:00:01.50,Default,,0,0,0,,Hello\n", "");
    // What counts is whether the file holds something that would be lost. Cues of 5 or 10 ms,
    // loose notes and a comment event all do, although none gives a caption. The first case passes
    // its length, 20, because the bytes contain zeros at which a plain string would end.
    const struct {
        const char* name;
        const char* file;
        QByteArray contents;
        bool bound;
    } cases[] = {
        {"a picture", "talk.srt", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20), false},
        {"cues too short to be seen", "talk.srt", srtText({{0.5, 0.51, "Hi"}, {1, 1.005, "there"}}), false},
        {"text without any cue", "talk.srt", "These are notes, not captions.\n", false},
        {"a script of comments", "talk.ass", QByteArray(script).append("Comment: 0,0:00:00.50,0:00:01.50,Default,,0,0,0,,note\n"), false},
        {"a text without a script's headings", "talk.ass", "Title: x\nStyle: Default\n", false},
        {"an empty file", "talk.srt", "\n\n", true},
        {"a script with no events", "talk.ass", script, true},
        {"a script without an events section", "talk.ass", "[Script Info]\nTitle: x\n", true},
    };
    placeVideo(QStringLiteral("talk.mp4"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = placeFile(QString::fromUtf8(c.file), c.contents);

        // From the fourth case on, both talk.srt and talk.ass lie next to the video, so the file
        // has to be named for the right one to be read.
        openFiles({QString::fromUtf8(c.file)});
        // Saving at once is the real trial: an editor bound to the unread file would now write its
        // empty document over it.
        model.document().save();

        if (c.bound) {
            EXPECT_EQ(model.document().fileURL(), file);
            continue;
        }
        EXPECT_EQ(model.message(), QStringLiteral("No captions could be read from ") + QString::fromUtf8(c.file) + u'.');
        EXPECT_EQ(model.document().fileURL(), std::nullopt);
        // No answer is lined up for the save panel, so it counts as cancelled and nothing is
        // written.
        EXPECT_EQ(readFile(file), c.contents) << "Save asks for a file instead of writing over it";
    }
}

TEST_F(EditorOpen, AVideoThatNeedsConvertingPlaysItsCopy)
{
    placeVideo(QStringLiteral("talk.mkv"));
    placeFile(QStringLiteral("talk.srt"), srtText({{0.5, 1.5, "Hello"}}));
    // A reason means that the video can't be played as it is. The same words end up in the loading
    // text.
    media->reason = QStringLiteral("so you can jump around in it");
    media->copy = placeVideo(QStringLiteral("copy.mp4"));

    model.opening().open({path(QStringLiteral("talk.srt"))}, true);
    // Runs the waiting probe but not the conversion that follows from it, so the converting text
    // can be seen before settle() finishes the load.
    tasks->runWork();

    EXPECT_EQ(model.loading(), QStringLiteral("Converting talk.mkv so you can jump around in it… (only the first time)"));
    tasks->settle();
    EXPECT_EQ(media->converted, QStringList{path(QStringLiteral("talk.mkv"))});
    // The copy is only what gets played. The source stays the original file, the one the user
    // knows.
    EXPECT_EQ(model.videoURL(), media->copy);
    EXPECT_EQ(model.sourceURL(), path(QStringLiteral("talk.mkv")));
    EXPECT_EQ(model.title(), QStringLiteral("talk.srt"));
    EXPECT_EQ(model.loading(), std::nullopt);
}

TEST_F(EditorOpen, OnlyTheNewestLoadIsApplied)
{
    placeVideo(QStringLiteral("first.mp4"));
    placeFile(QStringLiteral("first.srt"), srtText({{0.5, 1.5, "first"}}));
    placeVideo(QStringLiteral("second.mp4"));
    placeFile(QStringLiteral("second.srt"), srtText({{0.5, 1.5, "second"}}));
    for (const bool newestFirst : {false, true}) {
        SCOPED_TRACE(newestFirst ? "the newest load ends first" : "the oldest load ends first");
        EditorTest::open(numberedDocument(1));
        // Each round compares the whole log, so the entry of the previous round has to go.
        QFile::remove(logPath());

        model.opening().open({path(QStringLiteral("first.srt"))}, true);
        model.opening().open({path(QStringLiteral("second.srt"))}, true);
        EXPECT_EQ(model.loading(), QStringLiteral("Opening second.mp4…"));
        // Picks which of the two waiting loads runs first: position 1 is the newer, position 0 the
        // older. In either order the older result has to be dropped, and it must not reach the
        // log.
        tasks->runWork(newestFirst ? 1 : 0);
        tasks->settle();

        EXPECT_EQ(lineTexts(model), QStringList{QStringLiteral("second")});
        EXPECT_EQ(model.sourceURL(), path(QStringLiteral("second.mp4")));
        EXPECT_EQ(model.loading(), std::nullopt);
        EXPECT_EQ(heads(logEntries()), QStringList{QStringLiteral("Opened second.srt with second.mp4")});
    }
}

TEST_F(EditorOpen, UnsavedCaptionsAreReplacedOnlyWhenTheUserSaysSo)
{
    placeVideo(QStringLiteral("talk.mp4"));
    placeFile(QStringLiteral("talk.srt"), srtText({{0.5, 1.5, "new"}}));
    for (const bool replace : {false, true}) {
        EditorTest::open(numberedDocument(1));
        model.edits().commitText(0, QStringLiteral("unsaved"));
        dialogs->answer = replace;
        dialogs->asked.clear();

        // With false as the second argument the load asks about the unsaved caption before it
        // replaces anything.
        openFiles({QStringLiteral("talk.srt")}, false);

        EXPECT_EQ(dialogs->asked, QStringList{QStringLiteral("Replace the captions in the editor?|The captions there now "
                                                             "have changes that aren't saved.|Replace")});
        EXPECT_EQ(lineTexts(model), QStringList{replace ? QStringLiteral("new") : QStringLiteral("unsaved")});
    }
}

TEST_F(EditorOpen, TheOpenPanelAsksFirstAndOpensWhatWasChosen)
{
    placeVideo(QStringLiteral("talk.mp4"));
    placeFile(QStringLiteral("talk.ass"), assText("Kept header", "Hello"));
    EditorTest::open(numberedDocument(1));
    model.edits().commitText(0, QStringLiteral("unsaved"));
    // One panel answered with two files: the outer braces are the list of panels, the inner ones
    // the files chosen in the first.
    dialogs->files = {{path(QStringLiteral("talk.mp4")), path(QStringLiteral("talk.ass"))}};

    model.opening().openPanel();
    tasks->settle();

    // The question comes before the panel, and the load that follows must not ask it again.
    EXPECT_EQ(dialogs->asked.size(), 1) << "asked once, before the panel";
    ASSERT_EQ(dialogs->panels.size(), 1u);
    EXPECT_EQ(dialogs->panels[0].kinds, EditorDialogs::OpenPanel::Kinds::videosAndCaptions);
    EXPECT_TRUE(dialogs->panels[0].several);
    EXPECT_EQ(dialogs->panels[0].message, QStringLiteral("Choose a video, its captions (.srt or .ass), or both."));
    EXPECT_EQ(dialogs->panels[0].prompt, QStringLiteral("Edit"));
    EXPECT_EQ(lineTexts(model), QStringList{QStringLiteral("Hello")});
    EXPECT_EQ(model.document().fileFormat(), CaptionFile::Format::ass);
    // The script's header is kept with the document, while an .srt file leaves it empty.
    ASSERT_TRUE(model.document().assHeader());
    EXPECT_TRUE(model.document().assHeader()->contains(QStringLiteral("Title: Kept header")));
}

TEST_F(EditorOpen, AHandedOverTranscriptionReplacesTheCaptions)
{
    placeVideo(QStringLiteral("talk.mp4"));
    placeFile(QStringLiteral("talk.ass"), assText("x", "before"));
    CaptionFile::writeSigning({{1, 2}}, path(QStringLiteral("talk.mp4")));
    const VideoItem item{path(QStringLiteral("talk.mp4")), path(QStringLiteral("talk.mp4")), 3, QSizeF(160, 120)};
    // The second caption never shows: it ends where it starts.
    Captions transcript = document({caption("good morning", 0.4, 1.2), caption("gone", 2.0, 2.0)});
    // Signing spans handed over take the place of the saved ones; with none handed over, the saved
    // span from 1 to 2 s is used. The second round still finds that span, so the first hand-over
    // didn't overwrite it. Without captions there is nothing to select, nothing unsaved, and the
    // playhead goes to 0.
    const struct {
        const char* name;
        Captions captions;
        std::vector<CaptionFile::SigningSpan> signing;
        std::vector<CaptionFile::SigningSpan> expectedSigning;
        QStringList lines;
        bool dirty;
        double playhead;
        QString message;
    } cases[] = {
        {"captions", transcript, {{0.2, 1.4}}, {{0.2, 1.4}}, {QStringLiteral("good morning")}, true, 0.4,
         EditorDocument::removedNeverShownMessage(1)},
        {"no captions", document({}), {}, {{1, 2}}, {}, false, 0, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openFiles({QStringLiteral("talk.ass")});
        model.edits().commitText(0, QStringLiteral("changed"));
        // Clears the flag set by the edit, so the one checked below comes from the hand-over
        // alone.
        model.document().setDirty(false);

        model.opening().openTranscription(item, c.captions, c.signing, 10);
        tasks->settle();

        EXPECT_EQ(lineTexts(model), c.lines);
        EXPECT_EQ(model.signing(), c.expectedSigning);
        EXPECT_EQ(model.document().dirty(), c.dirty);
        EXPECT_EQ(model.selection(), c.lines.isEmpty() ? std::nullopt : std::optional(0));
        EXPECT_DOUBLE_EQ(model.playback().playhead(), c.playhead);
        EXPECT_EQ(model.message(), c.message);
        // The script that was open a moment ago lies right next to the video, but the
        // transcription must not be bound to it, or saving would overwrite that file.
        EXPECT_EQ(model.document().fileURL(), std::nullopt);
        EXPECT_EQ(model.document().assHeader(), std::nullopt);
        EXPECT_EQ(model.title(), QStringLiteral("talk"));
        EXPECT_EQ(stack.count(), 0);
        EXPECT_EQ(logEntries().back(), QStringLiteral("Opened a transcription of talk.mp4: %1 lines").arg(c.lines.size()));
    }
}

TEST_F(EditorOpen, AHandedOverTranscriptionEndsWhereTheVideoEnds)
{
    const VideoItem item{QStringLiteral("/videos/talk.mp4"), QStringLiteral("/videos/talk.mp4"), 3, QSizeF(160, 120)};
    // The captions are in place without running any task, and the length comes from the item, so
    // the video needn't exist. The caption from 1 to 9 s is cut at the video's 3 s.
    model.opening().openTranscription(item, document({caption("long one", 1, 9)}), {}, 10);

    ASSERT_EQ(model.document().lines().size(), 1u);
    EXPECT_DOUBLE_EQ(model.document().lines()[0].end, 3);
}

TEST_F(EditorOpen, AHandOverSupersedesALoadUnderWay)
{
    placeVideo(QStringLiteral("talk.mp4"));
    placeFile(QStringLiteral("talk.srt"), srtText({{0.5, 1.5, "from the file"}}));
    model.opening().open({path(QStringLiteral("talk.srt"))}, true);
    const VideoItem item{path(QStringLiteral("talk.mp4")), path(QStringLiteral("talk.mp4")), 3, QSizeF(160, 120)};

    // The load started above is still waiting. The hand-over clears its loading text at once, and
    // when settle() runs the waiting work, its result has to be dropped.
    model.opening().openTranscription(item, document({caption("transcribed", 0.5, 1.5)}), {}, 3);
    EXPECT_EQ(model.loading(), std::nullopt);
    tasks->settle();

    EXPECT_EQ(lineTexts(model), QStringList{QStringLiteral("transcribed")});
    EXPECT_EQ(model.document().fileURL(), std::nullopt);
    // A new model starts at 30, so 24 shows that the probe for the handed-over video did run and
    // was applied.
    EXPECT_EQ(model.frameRate(), 24.0) << "probed for the handed-over video";
}

// A declined question has to stop the whole hand-over: the captions stay, and the video isn't
// taken over either.
TEST_F(EditorOpen, DecliningToReplaceKeepsTheCaptionsOnHandOver)
{
    EditorTest::open(numberedDocument(1));
    model.edits().commitText(0, QStringLiteral("unsaved"));
    dialogs->answer = false;
    const VideoItem item{QStringLiteral("/videos/talk.mp4"), QStringLiteral("/videos/talk.mp4"), 3, QSizeF(160, 120)};

    model.opening().openTranscription(item, document({caption("transcribed", 0.5, 1.5)}), {}, 3);

    EXPECT_EQ(lineTexts(model), QStringList{QStringLiteral("unsaved")});
    EXPECT_FALSE(model.hasVideo());
}

}  // namespace

// A transcription handed over with the default lag of 1.5 s begins before the
// video: its first word, 0.27 s into the document, is shown at -1.23 s.
TEST_F(EditorOpen, ACaptionBeforeTheVideoIsShownAndEditedFromZero)
{
    const VideoItem item{QStringLiteral("/videos/talk.mp4"), QStringLiteral("/videos/talk.mp4"), 10, QSizeF(160, 120)};
    // Display times are document times less the offset of 1.5 s. The first caption ends at 2.87 -
    // 1.5 = 1.37 s on screen, and its start of -1.23 s is shown as 0.
    Captions lagging = document({caption("very good.", 0.27, 2.87), caption("later on", 5, 6)});
    lagging.offset = 1.5;
    const struct {
        const char* name;
        std::function<void(EditorModel&)> edit;
        const char* step;
        double start;  // shown
        double end;
        // Tells whether an edit disturbed the hidden start. Changing the end must leave the word
        // at 0.27, although the drag passes on the shown start of 0, which would turn into 1.5 in
        // the document. Only a real move to 0.5 s rewrites it, to 0.5 + 1.5 = 2.0. Nudging a start
        // that is already shown at 0 changes nothing.
        double firstWord;  // in the document
    } cases[] = {
        {"as opened", [](EditorModel&) {}, "", 0, 1.37, 0.27},
        {"end dragged", [](EditorModel& m) { m.edits().commitDrag(0, QStringLiteral("Change End"), m.document().lines()[0].start, 2); },
         "Change End", 0, 2, 0.27},
        {"end typed", [](EditorModel& m) { m.edits().setEnd(2); }, "Change End", 0, 2, 0.27},
        {"start dragged", [](EditorModel& m) { m.edits().commitDrag(0, QStringLiteral("Change Start"), 0.5, m.document().lines()[0].end); },
         "Change Start", 0.5, 1.37, 2.0},
        {"start nudged earlier",
         [](EditorModel& m) { m.edits().nudgeStart(-1); },
         "", 0, 1.37, 0.27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stack.clear();
        model.opening().openTranscription(item, lagging, {}, 10);
        c.edit(model);

        // An empty step name has a zero as its first character and stands for an edit that must
        // not add an undo step.
        EXPECT_EQ(stack.count(), *c.step ? 1 : 0);
        ASSERT_EQ(model.document().lines().size(), 2u);
        EXPECT_NEAR(model.document().lines()[0].start, c.start, 1e-9);
        EXPECT_NEAR(model.document().lines()[0].end, c.end, 1e-9);
        EXPECT_NEAR(model.document().captions().words[0].t, c.firstWord, 1e-9);
        // The written file uses the display times as well, so a caption that begins before the
        // video starts at 00:00:00,000 there.
        EXPECT_TRUE(model.document().fileText(CaptionFile::Format::srt).startsWith(
            QStringLiteral("1\n00:00:%1 --> ").arg(c.start == 0 ? "00,000" : "00,500")));
    }
}
