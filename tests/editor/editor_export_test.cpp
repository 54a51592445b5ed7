/*
 * Checks saving a captioned video: the name offered, the refusals, the progress, the message or
 * error at the end and the log. The export is a fake that the test steers: exportVideo() begins a
 * save, awaitStart() waits for it to reach the fake, report() sends progress and end() finishes
 * it, with or without a failure. awaitEnd() then runs the event loop until the model has taken the
 * end in.
 */
#include "editor_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

namespace {

struct EditorExport : EditorTest {
    // Has to stand above source, whose initialiser calls made() and so needs the folder to exist.
    QTemporaryDir dir;
    QString source = made(QStringLiteral("Talk.mov"));

    // Creates an empty file: the fake export reads no picture, but the files have to exist for
    // links to be made to them.
    QString made(const QString& name) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }
    // The progress is empty when no save is running. False means that 10 s passed without an end.
    bool awaitEnd() const
    {
        return QTest::qWaitFor([this] { return !model.videoExport().exportProgress(); }, 10'000);
    }
};

TEST_F(EditorExport, NeedsAVideo)
{
    dialogs->saveFiles = {dir.filePath(QStringLiteral("out.mp4"))};
    model.videoExport().exportVideo();
    EXPECT_TRUE(dialogs->offered.isEmpty());
    EXPECT_EQ(model.videoExport().exportProgress(), std::nullopt);
}

TEST_F(EditorExport, OffersTheCaptionedNameBesideTheVideoAndStopsWhenCancelled)
{
    // The name and folder come from the second path, the source, and not from the played file in
    // "cache". No answer is queued in saveFiles, so the dialog counts as cancelled.
    model.setVideo(dir.filePath(QStringLiteral("cache/Talk.mp4")), source);
    model.videoExport().exportVideo();
    EXPECT_EQ(dialogs->offered, (QStringList{"Talk captioned.mp4|" + dir.path() + "|mp4"}));
    EXPECT_EQ(model.videoExport().exportProgress(), std::nullopt);
    EXPECT_EQ(model.videoExport().exportError(), std::nullopt);
    EXPECT_TRUE(exports->exported().isEmpty());
}

TEST_F(EditorExport, SavesThePlayedFileWithItsProgressAndNamesTheSavedFile)
{
    open(document({caption("one two three", 1, 3)}));
    const QString played = made(QStringLiteral("Talk copy.mp4"));
    const QString output = dir.filePath(QStringLiteral("out.mp4"));
    model.setVideo(played, source);
    dialogs->saveFiles = {output};
    // Set up before the save starts, so that the change to 0 is counted too.
    QSignalSpy progress(&model.videoExport(), &EditorVideoExport::exportProgressChanged);

    model.videoExport().exportVideo();
    exports->awaitStart();
    // The played copy is what gets exported, not the source.
    EXPECT_EQ(exports->exported(), (QStringList{played, output}));
    EXPECT_EQ(model.videoExport().exportProgress(), 0.0);
    // Drawn as the captions of a saved file: each caption whole at once.
    const Captions drawn = exports->drawn();
    EXPECT_EQ(drawn, model.document().captions().atOnce(true, styles.style().clearAfter));
    EXPECT_NE(drawn, model.document().captions());
    EXPECT_EQ(exports->drawnStyle(), styles.style());

    // 0.006 is only 0.002 past the last announced value and is not announced, while 0.011 is and
    // becomes the current progress.
    for (const double fraction : {0.004, 0.006, 0.011})
        exports->report(fraction);
    EXPECT_EQ(model.videoExport().exportProgress(), 0.011);
    // One save at a time.
    model.videoExport().exportVideo();
    // The second call returned before asking for a file, so the dialog was offered just once.
    EXPECT_EQ(dialogs->offered.size(), 1);

    exports->report(1.0);
    exports->end();
    ASSERT_TRUE(awaitEnd());
    EXPECT_EQ(progress.count(), 5);  // 0, 0.004, 0.011, 1 and none
    EXPECT_EQ(model.message(), QStringLiteral("Saved out.mp4."));
    EXPECT_EQ(model.videoExport().exportError(), std::nullopt);
    EXPECT_EQ(exports->shown, QStringList{output});
    EXPECT_EQ(exports->held, 0);
    // Only the last four entries are compared, as earlier ones may come from opening the document.
    // The small steps up to 0.011 leave no line between 0% and 100%.
    const QStringList entries = logEntries();
    EXPECT_EQ(entries.mid(entries.size() - 4),
              (QStringList{"Save video started: out.mp4, 2 lines, roll false, onVideo", "Save video: 0%",
                           "Save video: 100%", "Save video done: out.mp4"}));
}

TEST_F(EditorExport, AFailureStandsUntilTheNextSave)
{
    model.setVideo(source, source);
    // One answer for each of the two saves.
    dialogs->saveFiles = {dir.filePath(QStringLiteral("out.mp4")), dir.filePath(QStringLiteral("out.mp4"))};
    model.videoExport().exportVideo();
    exports->awaitStart();
    exports->end(CaptionExporter::Failure::noPicture());
    ASSERT_TRUE(awaitEnd());
    EXPECT_EQ(model.videoExport().exportError(), QStringLiteral("The video couldn't be saved: The video file has no picture."));
    EXPECT_EQ(model.message(), QString());
    EXPECT_TRUE(exports->shown.isEmpty());

    model.videoExport().exportVideo();
    exports->awaitStart();
    // The old error goes when the next save starts, not when it succeeds.
    EXPECT_EQ(model.videoExport().exportError(), std::nullopt);
    exports->end();
    ASSERT_TRUE(awaitEnd());
}

TEST_F(EditorExport, WritesOverNeitherTheVideoNorThePlayedCopy)
{
    const QString played = made(QStringLiteral("Talk copy.mp4"));
    const QString linkToPlayed = dir.filePath(QStringLiteral("linked.mp4"));
    // A hard link has a path of its own but is the same file, so comparing paths would not find
    // the clash.
    ASSERT_EQ(::link(QFile::encodeName(played).constData(), QFile::encodeName(linkToPlayed).constData()), 0);
    const QString pointer = dir.filePath(QStringLiteral("pointer.mp4"));
    // QFile::link makes a symbolic link here, so the choice has to be followed to the source it
    // points to.
    ASSERT_TRUE(QFile::link(source, pointer));
    model.setVideo(played, source);
    for (const QString& chosen : {source, played, linkToPlayed, pointer}) {
        dialogs->saveFiles = {chosen};
        model.videoExport().exportVideo();
        EXPECT_EQ(model.videoExport().exportError(),
                  QStringLiteral("The video couldn't be saved: The captioned video can't replace the video it is "
                                 "made from."))
            << chosen.toStdString();
        // The refusal comes before a save begins: no progress appears, and the fake is never
        // reached.
        EXPECT_EQ(model.videoExport().exportProgress(), std::nullopt);
    }
    EXPECT_TRUE(exports->exported().isEmpty());
}

}  // namespace
