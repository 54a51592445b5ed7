/*
 * Drives the editor's Save and Save As through scripted dialogs and checks what reaches the disk,
 * what the document is bound to afterwards and what the user is told. Most tests follow one path:
 * open or build captions, edit them so the document is dirty, queue the dialog answers, save, then
 * compare the file's bytes with the document's own text. The queued answers must be in place
 * before the save, since the save reads them while it runs. Table-driven tests share one model
 * between rows, so each row clears the recorded dialogs or log it checks.
 */
#include "editor_files_fixture.h"
#include "support/full_disk.h"

#include <QStringEncoder>

namespace {

using Format = CaptionFile::Format;

// Adds a count of reported saves and a reader for the log's save entries to the file-opening
// fixture, so a test can tell a save that succeeded from one that only changed the message.
class EditorSave : public EditorFilesTest {
protected:
    // The callback captures this fixture and adds one for each save the model reports, exports
    // included. A failed or cancelled save must leave the count alone.
    EditorSave()
    {
        model.onSaved = [this] { ++saves; };
    }

    // The opened .ass file's header names it "Kept header".
    void openScript()
    {
        // Opening gives the document a kept header, and the edit then makes it differ from the
        // file. Both are needed: the callers check what becomes of the header and of the unsaved
        // mark.
        openCaptioned(QStringLiteral("talk.mp4"), QStringLiteral("talk.ass"), assText("Kept header", "Hello there"));
        model.edits().commitText(0, QStringLiteral("Hello again"));
        // A failed ASSERT returns from this helper only, so the calling test would still go on to
        // its own checks.
        ASSERT_TRUE(model.document().dirty());
    }

    // Picks the entries that begin with "Saved " out of the log, in log order. Other entries, such
    // as those from opening a file, don't disturb the comparison.
    QStringList savedEntries() const
    {
        QStringList saved;
        for (const QString& entry : logEntries()) {
            if (entry.startsWith(QStringLiteral("Saved ")))
                saved << entry;
        }
        return saved;
    }

    // Counts over the whole test and isn't reset between table rows, so a test with several rows
    // compares it with an earlier value or expects zero throughout.
    int saves = 0;
};

// Passed as a caption's last argument, this gives that one caption its own colour, which is what
// turns the proposed format from .srt to .ass.
const LineInfo red{.color = QStringLiteral("FF0000")};

// With no file bound, Save has to act as Save As. The proposed name and folder come from the
// video, the extension from whether a caption has its own colour.
TEST_F(EditorSave, SaveWithNothingBoundProposesAFileAfterTheVideo)
{
    // The rows without a video come first because the model is shared: once a row has opened
    // Interview.mp4, the captions opened after it are still named after that video.
    const struct {
        const char* name;
        bool video;
        bool colored;
        // The parts are file name, folder and extension, split by "|". "Interview.srt|@|srt" thus
        // means Interview.srt, proposed in the test's folder, as .srt.
        const char* offered;  // with "@" for the test's folder
    } cases[] = {
        {"no video", false, false, "Captions.srt|(none)|srt"},
        {"no video, a coloured caption", false, true, "Captions.ass|(none)|ass"},
        {"a video", true, false, "Interview.srt|@|srt"},
        {"a video, a coloured caption", true, true, "Interview.ass|@|ass"},
    };
    placeVideo(QStringLiteral("Interview.mp4"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.video) {
            // The answer is the index of a button, counted from 0, and must be queued before the
            // video is opened, as the question comes up during the opening.
            dialogs->choices = {1};  // start with no captions
            openFiles({QStringLiteral("Interview.mp4")});
        }
        EditorTest::open(document({caption("hello", 1, 2, c.colored ? std::optional(red) : std::nullopt)}));
        // Opening may have recorded dialogs of its own; only those of the save below should count.
        dialogs->offered.clear();
        dialogs->alerts.clear();

        model.document().save();

        // The folder is known only at run time, so "@" is replaced by the absolute path of the
        // folder that holds the test's files.
        EXPECT_EQ(dialogs->offered,
                  QStringList{QString::fromUtf8(c.offered).replace(u'@', QFileInfo(path(QStringLiteral("x"))).absolutePath())});
        EXPECT_TRUE(dialogs->alerts.empty()) << "Save picks .ass itself for colours";
        // No file name is queued for the dialog, so nothing is chosen and nothing may be reported
        // as saved.
        EXPECT_EQ(saves, 0);
        // A save given up in the dialog leaves the message as it was: the hint from opening the
        // video stays, and without a video there is no message.
        EXPECT_EQ(model.message(), c.video ? QStringLiteral("No captions yet: click New (or G) to add one at the video, then type it.")
                                           : QString());
    }
}

// A plain Save of a bound file goes straight to that file, without a dialog, and writes a second
// record that holds the word times an .srt has no room for.
TEST_F(EditorSave, SaveWritesTheBoundFileAndItsWordTiming)
{
    openCaptioned(QStringLiteral("talk.mp4"), QStringLiteral("talk.srt"), srtText({{0.5, 1.5, "Hello there"}}));
    model.edits().commitText(0, QStringLiteral("Hello again"));

    model.document().save();

    const QString file = path(QStringLiteral("talk.srt"));
    const QByteArray written = readFile(file);
    // Comparing all bytes with the document's own text catches a partial write or a changed line
    // ending, which the search for the new words below would miss.
    EXPECT_EQ(written, model.document().fileText(Format::srt).toUtf8());
    EXPECT_TRUE(written.contains("Hello again"));
    EXPECT_TRUE(dialogs->offered.isEmpty());
    EXPECT_FALSE(model.document().dirty());
    EXPECT_EQ(model.message(), QStringLiteral("Saved talk.srt."));
    EXPECT_EQ(saves, 1);
    // The entry has the absolute path and the number of captions, and keeps the word "lines" even
    // for one.
    EXPECT_EQ(savedEntries(), QStringList{QStringLiteral("Saved ") + QFileInfo(file).absoluteFilePath() + QStringLiteral(" (1 lines)")});
    // The record is found through the text of the saved file, so the exact bytes written have to
    // be used here. Reading it back must give captions equal to the document's, word times
    // included.
    const QByteArray record = readFile(CaptionFile::wordTimingURL(QString::fromUtf8(written)));
    EXPECT_EQ(Captions::fromJsonData(record), model.document().captions());
}

// One coloured caption among plain ones is enough to bring up the question, and it comes before
// the file dialog, whose extension depends on the answer.
TEST_F(EditorSave, ColouredCaptionsAskBeforeAnSrtSave)
{
    const struct {
        // The index of the button pressed; nullopt is a question closed without a button, which
        // must act like Cancel and offer no file.
        std::optional<int> answer;
        QStringList offeredExtensions;
    } cases[] = {
        {0, {QStringLiteral("ass")}},
        {1, {QStringLiteral("srt")}},
        {2, {}},
        {std::nullopt, {}},
    };
    // Opened once for all rows: no file name is queued, so no row completes a save and the
    // captions keep their colour for the next one.
    EditorTest::open(document({caption("hello", 1, 2), caption("in red", 3, 4, red)}));
    for (const auto& c : cases) {
        dialogs->alerts.clear();
        dialogs->offered.clear();
        dialogs->choices = {c.answer};

        model.document().saveAs(Format::srt);

        // An ASSERT, because the lines below index the first alert and would read past the end of
        // an empty list.
        ASSERT_EQ(dialogs->alerts.size(), 1u);
        EXPECT_EQ(dialogs->alerts[0].message, QStringLiteral("Colors aren't kept in .srt files"));
        EXPECT_EQ(dialogs->alerts[0].informative,
                  QStringLiteral("Some lines have their own color. Save as .ass to keep the colors."));
        EXPECT_EQ(dialogs->alerts[0].buttons, (QStringList{QStringLiteral("Save as .ass…"), QStringLiteral("Save as .srt…"),
                                                           QStringLiteral("Cancel")}));
        QStringList extensions;
        // Section 2 is the third part, counted from 0, so an offer that ends in "|ass" gives
        // "ass". A cancelled question leaves the list empty.
        for (const QString& offered : dialogs->offered)
            extensions << offered.section(u'|', 2);
        EXPECT_EQ(extensions, c.offeredExtensions);
    }
}

// Plain text can't hold times, so writing it must not count as saving the work: the document stays
// bound to its .srt and stays dirty, though the save is still reported.
TEST_F(EditorSave, ATextSaveIsAnExportThatBindsNothing)
{
    openCaptioned(QStringLiteral("talk.mp4"), QStringLiteral("talk.srt"), srtText({{0.5, 1.5, "Hello there"}}));
    model.edits().commitText(0, QStringLiteral("Hello again"));
    dialogs->saveFiles = {path(QStringLiteral("talk.txt"))};

    model.document().saveAs(Format::txt);

    // The proposal takes its base name and folder from the bound file, talk.srt, and only changes
    // the extension.
    EXPECT_EQ(dialogs->offered, QStringList{QStringLiteral("talk.txt|") + QFileInfo(path(QStringLiteral("talk.srt"))).absolutePath()
                                            + QStringLiteral("|txt")});
    EXPECT_EQ(readFile(path(QStringLiteral("talk.txt"))), model.document().fileText(Format::txt).toUtf8());
    EXPECT_EQ(model.document().fileURL(), path(QStringLiteral("talk.srt")));
    EXPECT_EQ(model.document().fileFormat(), Format::srt);
    // The edit isn't in talk.srt yet. Clearing the mark here would let it be lost without a
    // question.
    EXPECT_TRUE(model.document().dirty());
    EXPECT_EQ(model.message(), QStringLiteral("Saved talk.txt."));
    EXPECT_EQ(saves, 1);
}

// The header belongs to the script that was opened. Once the document is bound to an .srt, a later
// .ass text has to start from a new header instead of the old one.
TEST_F(EditorSave, SavingAsAnotherFormatBindsItAndForgetsTheKeptHeader)
{
    openScript();
    // Shows that the header is there before the save; otherwise its absence afterwards would prove
    // nothing.
    EXPECT_TRUE(model.document().fileText(Format::ass).contains(QStringLiteral("Title: Kept header")));
    dialogs->saveFiles = {path(QStringLiteral("renamed.srt"))};

    model.document().saveAs(Format::srt);

    EXPECT_EQ(model.document().fileURL(), path(QStringLiteral("renamed.srt")));
    EXPECT_EQ(model.document().fileFormat(), Format::srt);
    EXPECT_EQ(model.document().assHeader(), std::nullopt);
    EXPECT_EQ(model.title(), QStringLiteral("renamed.srt"));
    EXPECT_FALSE(model.document().dirty());
    const QString script = model.document().fileText(Format::ass);
    EXPECT_FALSE(script.contains(QStringLiteral("Kept header")));
    EXPECT_TRUE(script.contains(QStringLiteral("Title: talk.mp4"))) << "a new header after the video";
}

// The counterpart of the test above: Save As with the same format and the same file keeps the
// header, while the edited text still gets written.
TEST_F(EditorSave, SavingAsTheBoundScriptKeepsItsHeader)
{
    openScript();
    dialogs->saveFiles = {path(QStringLiteral("talk.ass"))};

    model.document().saveAs(Format::ass);

    EXPECT_EQ(model.document().fileURL(), path(QStringLiteral("talk.ass")));
    EXPECT_TRUE(readFile(path(QStringLiteral("talk.ass"))).contains("Title: Kept header"));
    EXPECT_TRUE(readFile(path(QStringLiteral("talk.ass"))).contains("Hello again"));
    EXPECT_FALSE(model.document().dirty());
}

// The extension is completed before the check for an existing file, so the question is about the
// file that would really be replaced, not the name as typed.
TEST_F(EditorSave, TheChosenNameGetsTheFormatsExtension)
{
    // An extension that differs only in case is kept, as in notes.SRT, while another one counts as
    // part of the name: notes.txt becomes notes.txt.srt.
    const struct {
        const char* chosen;
        bool existing;  // a file of the final name is there before
        bool replace;
        const char* written;  // nullptr: nothing
        bool asked;
    } cases[] = {
        {"notes", false, false, "notes.srt", false},
        {"notes", true, false, nullptr, true},
        {"notes", true, true, "notes.srt", true},
        {"notes.SRT", false, false, "notes.SRT", false},
        {"notes.txt", false, false, "notes.txt.srt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // The row's index names its folder, "0" for the first, so the files of one row can't set
        // off the replace question in another. This needs c to be a reference into the table, not
        // a copy.
        const QString folder = path(QString::number(&c - cases));
        QDir().mkpath(folder);
        EditorTest::open(document({caption("hello", 1, 2)}));
        // The captions were only opened, not edited. The mark is set by hand so that a refused
        // replacement can be seen to leave it.
        model.document().setDirty(true);
        const QString finalName = QDir(folder).filePath(QStringLiteral("notes.srt"));
        if (c.existing)
            placeFile(finalName, "old");
        dialogs->saveFiles = {QDir(folder).filePath(QString::fromUtf8(c.chosen))};
        dialogs->replaces = c.replace;
        dialogs->replaceQuestions.clear();
        // Read instead of assumed, since the model has already been through the earlier rows'
        // saves.
        const std::optional<QString> boundBefore = model.document().fileURL();

        model.document().saveAs(Format::srt);

        EXPECT_EQ(dialogs->replaceQuestions,
                  c.asked ? QStringList{QStringLiteral("\u201Cnotes.srt\u201D already exists. Replace it?")} : QStringList());
        const QStringList files = QDir(folder).entryList(QDir::Files);
        if (c.written) {
            const QString written = QDir(folder).filePath(QString::fromUtf8(c.written));
            // The whole listing is compared, so a second file left under the name as typed would
            // fail the test as well.
            EXPECT_EQ(files, QStringList{QString::fromUtf8(c.written)});
            EXPECT_EQ(readFile(written), model.document().fileText(Format::srt).toUtf8());
            EXPECT_EQ(model.document().fileURL(), written);
        } else {
            // Refusing must leave the old content, the binding and the unsaved mark as they were.
            EXPECT_EQ(readFile(finalName), "old");
            EXPECT_EQ(model.document().fileURL(), boundBefore);
            EXPECT_TRUE(model.document().dirty());
        }
    }
}

// The file, its format, the kept header and the unsaved mark may change only after a write has
// succeeded. Both ways of saving and all three formats are tried, since each changes a different
// part of that state on success.
TEST_F(EditorSave, AFailedWriteLeavesTheEditorAsItWas)
{
    enum class Way { save, saveAs };
    const struct {
        const char* name;
        Way way;
        Format format;
    } cases[] = {
        {"Save", Way::save, Format::ass},
        {"Save As .srt", Way::saveAs, Format::srt},
        {"Save As .ass", Way::saveAs, Format::ass},
        {"Save As .txt", Way::saveAs, Format::txt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before left a plain file under this name, while a folder is needed here. One of
        // the two removals finds nothing to do, which does no harm.
        QDir(path(QStringLiteral("blocked"))).removeRecursively();
        QFile::remove(path(QStringLiteral("blocked")));
        QDir().mkpath(path(QStringLiteral("blocked")));
        QFile::copy(QStringLiteral(KELVO_OPEN_VIDEOS "/clip.mp4"), path(QStringLiteral("blocked/talk.mp4")));
        placeFile(QStringLiteral("blocked/talk.ass"), assText("Kept header", "Hello there"));
        openFiles({QStringLiteral("blocked/talk.ass")});
        model.edits().commitText(0, QStringLiteral("Hello again"));
        // Starts the log afresh after opening, so the check at the end sees only what this save
        // wrote.
        QFile::remove(logPath());
        const int savesBefore = saves;
        // The folder turns into a file: nothing can be written inside it,
        // whoever runs the test.
        QDir(path(QStringLiteral("blocked"))).removeRecursively();
        placeFile(QStringLiteral("blocked"), "in the way");
        // The path lies inside what is now a file, so it can't be created. The extension matches
        // the row's format, so nothing is appended to it.
        dialogs->saveFiles = {path(QStringLiteral("blocked/renamed.") + rawText(CaptionFile::formats, c.format))};

        if (c.way == Way::save)
            model.document().save();
        else
            model.document().saveAs(c.format);

        EXPECT_TRUE(model.message().startsWith(QStringLiteral("Couldn't save: "))) << model.message().toStdString();
        // The message must go on after the prefix, which means that a reason is given. Its wording
        // is left open here.
        EXPECT_GT(model.message().size(), QStringLiteral("Couldn't save: ").size());
        EXPECT_EQ(model.title(), QStringLiteral("talk.ass"));
        EXPECT_EQ(model.document().fileURL(), path(QStringLiteral("blocked/talk.ass")));
        EXPECT_EQ(model.document().fileFormat(), Format::ass);
        // Must hold before the header is dereferenced in the next check.
        ASSERT_TRUE(model.document().assHeader());
        EXPECT_TRUE(model.document().assHeader()->contains(QStringLiteral("Title: Kept header")));
        EXPECT_TRUE(model.document().dirty());
        EXPECT_EQ(saves, savesBefore);
        EXPECT_TRUE(savedEntries().isEmpty());
    }
}

// The captions are saved; only their word times would be lost on reopening,
// which the user is told.
TEST_F(EditorSave, AWordTimingRecordThatCantBeWrittenIsReported)
{
    openCaptioned(QStringLiteral("talk.mp4"), QStringLiteral("talk.srt"), srtText({{0.5, 1.5, "Hello there"}}));
    model.edits().commitText(0, QStringLiteral("Hello again"));
    // The text "x" is arbitrary: only the folder of the resulting path is used, the one in which
    // the records are kept.
    const QString folder = QFileInfo(CaptionFile::wordTimingURL(QStringLiteral("x"))).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // An empty file now stands where the folder was, so opening a path below it fails with
    // ENOTDIR, whose text the message is expected to carry.
    QFile(folder).open(QIODevice::WriteOnly);

    model.document().save();

    EXPECT_EQ(model.message(), QStringLiteral("Saved talk.srt. Couldn't save the word timing: ")
                                   + QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    EXPECT_FALSE(model.document().dirty());
    EXPECT_EQ(saves, 1);
    // Clears the way for the folder to be made again. The checks above are EXPECTs, so this line
    // is reached even when they fail.
    QFile::remove(folder);
}

// A script with what the document can't hold: a comment, styling tags
// within a caption's text and a caption of no length.
const QByteArray richScript = "[Script Info]\nTitle: Rich\nScriptType: v4.00+\n\n[Events]\n"
                              "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                              "Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,a note\n"
                              "Dialogue: 0,0:00:00.50,0:00:01.50,Default,,0,0,0,,Hello {\\b1}there{\\b0}\n"
                              "Dialogue: 0,0:00:02.00,0:00:02.00,Default,,0,0,0,,Gone\n";

// Saving would rewrite the script from the document and lose what the document can't hold. The
// loss is announced on opening and asked about once, at the first save over that file.
TEST_F(EditorSave, TheFirstSaveOverAScriptAsksBeforeDroppingWhatItCantKeep)
{
    // The order is that of the alert's buttons, since the value itself is queued as the index of
    // the pressed one.
    enum class Answer { save, saveAs, cancel };
    const struct {
        const char* name;
        Answer answer;
    } cases[] = {{"Save", Answer::save}, {"Save As…", Answer::saveAs}, {"Cancel", Answer::cancel}};
    placeVideo(QStringLiteral("talk.mp4"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the copy an earlier row may have written, and the next line puts the full
        // script back, so each row starts from the same files.
        QFile::remove(path(QStringLiteral("talk edited.ass")));
        placeFile(QStringLiteral("talk.ass"), richScript);
        openFiles({QStringLiteral("talk.ass")});
        // The three counts match the script: one Comment line, one Dialogue from 2.00 to 2.00 s,
        // and one caption with tags inside its text.
        EXPECT_EQ(model.message(), QStringLiteral("This file holds 1 comment line, 1 caption too short to show and the styling "
                                                  "tags of 1 caption that Kelvo doesn't keep: they aren't shown, and saving "
                                                  "over the file asks before dropping them."));
        model.edits().commitText(0, QStringLiteral("Hello again"));
        dialogs->alerts.clear();
        dialogs->offered.clear();
        dialogs->choices = {int(c.answer)};
        dialogs->saveFiles = {path(QStringLiteral("talk edited.ass"))};

        model.document().save();

        ASSERT_EQ(dialogs->alerts.size(), 1u);
        EXPECT_EQ(dialogs->alerts[0].message, QStringLiteral("Saving over talk.ass will drop 1 comment line, 1 caption too short to "
                                                             "show and the styling tags of 1 caption that Kelvo doesn't keep."));
        EXPECT_EQ(dialogs->alerts[0].buttons, (QStringList{QStringLiteral("Save"), QStringLiteral("Save As…"), QStringLiteral("Cancel")}));
        // Button 1 is "Save As…", so accepting the default keeps the original script.
        EXPECT_EQ(dialogs->alerts[0].defaultButton, 1);
        const bool written = c.answer == Answer::save;
        // The file must be byte for byte the same exactly when the answer wasn't Save.
        EXPECT_EQ(readFile(path(QStringLiteral("talk.ass"))) == richScript, !written);
        if (c.answer == Answer::saveAs) {
            EXPECT_EQ(dialogs->offered, QStringList{QStringLiteral("talk edited.ass|") + QFileInfo(path(QStringLiteral("x"))).absolutePath() + QStringLiteral("|ass")});
            EXPECT_TRUE(readFile(path(QStringLiteral("talk edited.ass"))).contains("Hello again"));
            EXPECT_EQ(model.document().fileURL(), path(QStringLiteral("talk edited.ass")));
        } else {
            EXPECT_EQ(model.document().fileURL(), path(QStringLiteral("talk.ass")));
        }
        EXPECT_EQ(model.document().dirty(), c.answer == Answer::cancel);

        // Asked once: a later save over the same file, or any save to another, writes at once.
        model.edits().commitText(0, QStringLiteral("Hello once more"));
        dialogs->saveFiles = {path(QStringLiteral("other.ass"))};
        // After Cancel the document is still bound to talk.ass, where a plain Save would have to
        // ask again, so this row saves to another file. The other rows are bound to a file they
        // have just written.
        if (c.answer == Answer::cancel)
            model.document().saveAs(CaptionFile::Format::ass);
        else
            model.document().save();
        // The list hasn't been cleared since the first save, so a count of 1 means that no second
        // question came.
        EXPECT_EQ(dialogs->alerts.size(), 1u);
        EXPECT_FALSE(model.document().dirty());
    }
}

// Saving always writes UTF-8 here, which changes the encoding of a file read as UTF-16. The user
// is told at the save that makes the change and not again at the next one.
TEST_F(EditorSave, AFileReadInAnotherEncodingIsSavedAsUtf8AndSaysSo)
{
    // The byte order mark lets the reader recognise UTF-16; the encoder puts it before the first
    // text it encodes.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray original = utf16.encode(QString::fromUtf8(srtText({{0.5, 1.5, "Caf\u00e9 ouvert"}})));
    openCaptioned(QStringLiteral("talk.mp4"), QStringLiteral("talk.srt"), original);
    // Makes sure the text was decoded properly first, as a misread file would make the later
    // comparisons meaningless.
    ASSERT_EQ(lineTexts(model), QStringList{QStringLiteral("Caf\u00e9 ouvert")});
    model.edits().commitText(0, QStringLiteral("Caf\u00e9 ferm\u00e9"));

    model.document().save();

    EXPECT_EQ(model.message(), QStringLiteral("Saved talk.srt as UTF-8."));
    const QByteArray written = readFile(path(QStringLiteral("talk.srt")));
    EXPECT_EQ(written, model.document().fileText(Format::srt).toUtf8());
    // C3 A9 is é in UTF-8. In UTF-16LE it would be E9 00, so this search fails if the old encoding
    // was kept.
    EXPECT_TRUE(written.contains("Caf\xc3\xa9 ferm\xc3\xa9")) << written.toStdString();
    model.edits().commitText(0, QStringLiteral("Caf\u00e9"));
    model.document().save();
    EXPECT_EQ(model.message(), QStringLiteral("Saved talk.srt.")) << "the file is UTF-8 now";
}

// A save that emptied the file before writing would lose the captions when the disk is full. The
// old bytes must survive, whatever the length of the new text.
TEST_F(EditorSave, ASaveOnAFullDiskKeepsTheFileAndTheUnsavedMark)
{
    SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QByteArray original = srtText({{0.5, 1.5, "Hello there"}});
    const QString file = disk.path(QStringLiteral("talk.srt"));
    placeVideo(QStringLiteral("talk.mp4"));
    // The count repeats "Hello again ", so the captions grow from 11 characters to 3,599 and
    // 9,599, which tries the failure with short and long writes.
    for (const int words : {1, 300, 800}) {
        SCOPED_TRACE(testing::Message() << words << " words");
        // Makes room again after the row before, without which the original couldn't be written
        // back.
        disk.unfill();
        {
            // The inner block closes the file, and so flushes it, before the editor opens it.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(original) == original.size());
        }
        model.opening().open({path(QStringLiteral("talk.mp4")), file}, true);
        tasks->settle();
        ASSERT_EQ(model.document().fileURL(), file);
        model.edits().commitText(0, QStringLiteral("Hello again ").repeated(words).trimmed());
        QFile::remove(logPath());
        // Filled only now: opening and editing come first, so the save is the step that meets the
        // full disk.
        disk.fill(0);

        model.document().save();

        EXPECT_EQ(readFile(file), original);
        EXPECT_TRUE(model.document().dirty()) << "still Not saved";
        EXPECT_EQ(model.message(), QStringLiteral("Couldn't save: ") + QString::fromLocal8Bit(std::strerror(ENOSPC)));
        EXPECT_TRUE(savedEntries().isEmpty());
        EXPECT_EQ(saves, 0);
    }
}

}  // namespace
