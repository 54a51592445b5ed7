/*
 * Checks what a save does to caption files on disk: when it asks first, what each answer leaves
 * behind, and what is written. A test places a file, opens it, usually edits its first caption,
 * queues the answers in dialogs->choices and dialogs->saveFiles, and saves. It then compares the
 * alerts raised, the bytes on disk and the document's dirty state. The answers have to be queued
 * before the save, which uses them up as it asks. Loops share one folder and one model, so a pass
 * places its file anew and removes what an earlier one saved elsewhere.
 */
#include "editor_files_fixture.h"
#include "support/legacy_encoded.h"

#include "captions/sidecar_files.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Format = CaptionFile::Format;

class EditorSaveSafety : public EditorFilesTest {
protected:
    // Opens the caption file beside a clip and changes its first caption.
    void openAndEdit(const QString& name, const QByteArray& contents)
    {
        // Clip and captions have to be on disk before openFiles. The edit then gives the document
        // a change to save.
        placeVideoOnce();
        placeFile(name, contents);
        openFiles({name});
        model.edits().commitText(0, QStringLiteral("Hello again"));
        // Alerts from opening are dropped, so alerts[0] in a test is the first one its save
        // raises.
        dialogs->alerts.clear();
    }

    // Tests that open files in a loop keep the same clip beside them, so it is placed only when
    // missing.
    void placeVideoOnce()
    {
        if (!QFile::exists(path(QStringLiteral("talk.mp4"))))
            placeVideo(QStringLiteral("talk.mp4"));
    }

    // Headers and other kinds of line are left out and the file's order is kept, so index 0 is the
    // first event written.
    QStringList dialogueLines(const QString& name) const
    {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(readFile(path(name))).split(u'\n'))
            if (line.startsWith(QStringLiteral("Dialogue:")))
                lines << line;
        return lines;
    }
};

// The values serve as button indexes through int(answer), so their order has to match the button
// lists: 0 saves over the file, 1 saves elsewhere, 2 cancels.
enum class Answer { keepGoing, saveAs, cancel };

const QStringList droppingButtons{QStringLiteral("Save"), QStringLiteral("Save As…"), QStringLiteral("Cancel")};

// Tags <i>, <b>, <u>, <font color> and {\an8} of an .srt are not written
// back; the first save over such a file asks, as a save over a script does.
TEST_F(EditorSaveSafety, TheFirstSaveOverAStyledSrtAsksBeforeDroppingItsTags)
{
    const QByteArray styled = srtText({{0.5, 1.5, "{\\an8}<i>Hello</i> <u>there</u>"},
                                       {2, 3, "<font color=\"#ff0000\">Red</font> <b>words</b>"}});
    for (const Answer answer : {Answer::keepGoing, Answer::saveAs, Answer::cancel}) {
        SCOPED_TRACE(int(answer));
        // The Save As pass leaves this file behind, and the cancel pass after it checks that no
        // such file exists.
        QFile::remove(path(QStringLiteral("talk edited.srt")));
        openAndEdit(QStringLiteral("talk.srt"), styled);
        // The tags are gone from the text, not shown in it.
        EXPECT_EQ(model.message(), QStringLiteral("This file holds the styling tags of 2 captions that Kelvo doesn't keep: "
                                                  "they aren't shown, and saving over the file asks before dropping them."));
        EXPECT_EQ(lineTexts(model), (QStringList{QStringLiteral("Hello again"), QStringLiteral("Red words")}));
        // Saved elsewhere as .srt, the red caption is asked about as ever.
        dialogs->choices = {int(answer), 1};
        dialogs->saveFiles = {path(QStringLiteral("talk edited.srt"))};

        model.document().save();

        // Save As brings a second question, about the red caption in the new file, and takes the 1
        // queued after the first answer. The other two answers end after one question.
        ASSERT_EQ(dialogs->alerts.size(), answer == Answer::saveAs ? 2u : 1u);
        EXPECT_EQ(dialogs->alerts[0].message,
                  QStringLiteral("Saving over talk.srt will drop the styling tags of 2 captions that Kelvo doesn't keep."));
        EXPECT_EQ(dialogs->alerts[0].buttons, droppingButtons);
        EXPECT_EQ(dialogs->alerts[0].defaultButton, 1);
        const QByteArray written = readFile(path(QStringLiteral("talk.srt")));
        // Save As and Cancel must both leave the styled file as it was, byte for byte.
        EXPECT_EQ(written == styled, answer != Answer::keepGoing);
        if (answer == Answer::keepGoing) {
            EXPECT_TRUE(written.contains("\nHello again\n") && written.contains("\nRed words\n")) << written.toStdString();
        }
        EXPECT_EQ(QFile::exists(path(QStringLiteral("talk edited.srt"))), answer == Answer::saveAs);
        // Save As counts as a save, so only Cancel leaves the change unsaved.
        EXPECT_EQ(model.document().dirty(), answer == Answer::cancel);
    }
}

TEST_F(EditorSaveSafety, SpeakerNamesOfAnActorColumnAreKept)
{
    openAndEdit(QStringLiteral("talk.ass"),
                "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
                "Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text\n"
                "Dialogue: 0,0:00:00.50,0:00:01.50,Default,Ann,0,0,0,,Hello\n"
                "Dialogue: 0,0:00:02.00,0:00:03.00,Default,Bo,0,0,0,,Hi Ann\n"
                "Dialogue: 0,0:00:03.50,0:00:04.50,Default,Cy,0,0,0,,Hi both\n");

    model.document().save();

    // No answer is queued because no question is due: the Actor column is carried over as the
    // speaker's name, so nothing is lost.
    EXPECT_TRUE(dialogs->alerts.empty());
    const QStringList lines = dialogueLines(QStringLiteral("talk.ass"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(",Ann,")) && lines[0].endsWith(QStringLiteral(",Hello again")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",Bo,")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral(",Cy,")));
}

// A column of its own, a drawing and tags that style part of a caption: the
// question names what goes, and what is written holds no partial tag.
TEST_F(EditorSaveSafety, WhatAScriptCantKeepIsAskedAboutAndNeverWrittenInPart)
{
    openAndEdit(QStringLiteral("talk.ass"),
                "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
                "Format: Layer, Start, End, Style, Name, Voice, MarginL, MarginR, MarginV, Effect, Text\n"
                "Dialogue: 0,0:00:00.50,0:00:01.50,Default,Ann,low,0,0,0,,Hello\n"
                "Dialogue: 0,0:00:01.00,0:00:05.00,Default,,,0,0,0,,{\\p1}m 0 0 l 100 0 100 100 0 100{\\p0}\n"
                "Dialogue: 0,0:00:02.00,0:00:03.00,Default,Bo,,0,0,0,,{\\an8\\i1}Slanted{\\i0} and upright\n");
    // The drawing, though it is the second event, gives no caption. It is the one line the
    // question says can't be read, which is why two Dialogue lines are written out of three.
    ASSERT_EQ(lineTexts(model), (QStringList{QStringLiteral("Hello again"), QStringLiteral("Slanted and upright")}));
    // 0 is the Save button, so the save goes on and drops what the question names.
    dialogs->choices = {0};

    model.document().save();

    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message,
              QStringLiteral("Saving over talk.ass will drop 1 line it can't read, the styling tags of 1 caption and the "
                             "Voice column that Kelvo doesn't keep."));
    const QStringList lines = dialogueLines(QStringLiteral("talk.ass"));
    ASSERT_EQ(lines.size(), 2);
    // Both cuts show in this ending. The margins follow Bo directly, so the empty Voice field is
    // gone, and of {\an8\i1} the position stays as a whole tag while \i1 and its closing \i0 are
    // dropped.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(",Bo,0,0,0,,{\\an8}Slanted and upright"))) << lines[1].toStdString();
}

// Another program rewrote the file, in place or by putting a new file in
// its place that has the same size and time.
TEST_F(EditorSaveSafety, AFileChangedByAnotherProgramIsNotOverwrittenUnasked)
{
    const QByteArray ours = srtText({{0.5, 1.5, "Hello there"}});
    const QByteArray theirs = srtText({{0.5, 1.5, "Their words"}, {2, 3, "And more"}});
    // One letter differs from ours, which keeps the length the same.
    const QByteArray sameSize = srtText({{0.5, 1.5, "Hello thare"}});
    const auto rewrite = [this](const QByteArray& contents) { placeFile(QStringLiteral("talk.srt"), contents); };
    // Puts a new file under the old name with the old size and times, so a check of size and
    // modification time alone would see no change. An ASSERT in here leaves only this function,
    // not the test, and needs it to return nothing.
    const auto replace = [this](const QByteArray& contents) {
        const QString file = path(QStringLiteral("talk.srt"));
        // The times have to be read before the rename, after which the path leads to the new file.
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
        const QString other = placeFile(QStringLiteral("other.srt"), contents);
        // utimensat takes the access time first and the modification time second.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0), 0);
        // Within one folder, rename swaps the new file in as a whole, and the name then leads to
        // another inode.
        ASSERT_TRUE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()) == 0);
    };
    const struct {
        const char* name;
        std::function<void(const QByteArray&)> change;
        QByteArray contents;
    } changes[] = {{"rewritten", rewrite, theirs}, {"replaced", replace, sameSize}};
    for (const auto& change : changes) {
        for (const Answer answer : {Answer::keepGoing, Answer::saveAs, Answer::cancel}) {
            SCOPED_TRACE(testing::Message() << change.name << " " << int(answer));
            QFile::remove(path(QStringLiteral("talk edited.srt")));
            openAndEdit(QStringLiteral("talk.srt"), ours);
            // The change comes after opening, so the file differs from the one the document was
            // read from.
            change.change(change.contents);
            dialogs->choices = {int(answer)};
            dialogs->saveFiles = {path(QStringLiteral("talk edited.srt"))};

            model.document().save();

            ASSERT_EQ(dialogs->alerts.size(), 1u);
            EXPECT_EQ(dialogs->alerts[0].message, QStringLiteral("talk.srt was changed by another program since it was opened."));
            EXPECT_EQ(dialogs->alerts[0].buttons,
                      (QStringList{QStringLiteral("Save Anyway"), QStringLiteral("Save As…"), QStringLiteral("Cancel")}));
            EXPECT_EQ(dialogs->alerts[0].defaultButton, 1);
            const QByteArray kept = readFile(path(QStringLiteral("talk.srt")));
            // Unless Save Anyway is chosen, the other program's contents must survive untouched.
            EXPECT_EQ(kept == change.contents, answer != Answer::keepGoing);
            EXPECT_EQ(kept.contains("Hello again"), answer == Answer::keepGoing);
            // The file was removed at the start of the pass, so the edited text can be in it only
            // if this save wrote it.
            EXPECT_EQ(readFile(path(QStringLiteral("talk edited.srt"))).contains("Hello again"), answer == Answer::saveAs);
            EXPECT_EQ(model.document().dirty(), answer == Answer::cancel);

            // Once written here, the file is as the editor left it: no question.
            if (answer != Answer::cancel) {
                model.edits().commitText(0, QStringLiteral("Hello once more"));
                model.document().save();
                // The count still includes the first question, so 1 means that the second save
                // asked nothing. After Save As that holds although talk.srt keeps the foreign
                // change, since the document now belongs to the new file.
                EXPECT_EQ(dialogs->alerts.size(), 1u);
                EXPECT_FALSE(model.document().dirty());
            }
        }
    }
}

// Each save writes the file's word-timing record anew: the one before goes,
// unless another file's text is the same.
TEST_F(EditorSaveSafety, WordTimingRecordsDontPileUp)
{
    openAndEdit(QStringLiteral("talk.srt"), srtText({{0.5, 1.5, "Hello there"}}));
    QStringList records;
    for (const char* text : {"One", "Two", "Three"}) {
        model.edits().commitText(0, QString::fromUtf8(text));
        // The record's path follows from the file's text, so it is worked out after the edit and
        // before the save, from the text about to be written.
        records << CaptionFile::wordTimingURL(model.document().fileText(Format::srt));
        model.document().save();
    }
    EXPECT_EQ(QFile::exists(records[0]), false);
    EXPECT_EQ(QFile::exists(records[1]), false);
    EXPECT_EQ(QFile::exists(records[2]), true);

    // A copy of the same text shares the record, which stays while the first file still has that text.
    dialogs->saveFiles = {path(QStringLiteral("copy.srt"))};
    // copy.srt now holds "Three" as talk.srt does, so both lead to records[2]. Saving "Four" to
    // the copy would normally remove that record, but talk.srt still needs it.
    model.document().saveAs(Format::srt);
    model.edits().commitText(0, QStringLiteral("Four"));
    const QString fourth = CaptionFile::wordTimingURL(model.document().fileText(Format::srt));
    model.document().save();
    // The save after Save As went to copy.srt, which is why talk.srt still holds "Three".
    EXPECT_EQ(model.document().fileURL(), path(QStringLiteral("copy.srt")));
    EXPECT_TRUE(QFile::exists(records[2]));
    EXPECT_TRUE(QFile::exists(fourth));
}

// What was shown of a file in another encoding is what a save writes, in UTF-8.
TEST_F(EditorSaveSafety, AFileInALegacyEncodingIsSavedAsTheTextShown)
{
    const struct {
        const char* encoding;
        QStringList texts;
    } cases[] = {
        {"GB18030", {QStringLiteral("你在说什么？"), QStringLiteral("什么"), QStringLiteral("谢谢")}},
        {"EUC-KR", {QStringLiteral("오늘 날씨가 정말 좋네요."), QStringLiteral("체크")}},
        {"ISO-8859-2", {QStringLiteral("Příliš žluťoučký kůň"), QStringLiteral("Šťastný nový rok!")}},
        {"WINDOWS-1250", {QStringLiteral("Dziękuję")}},
        {"WINDOWS-1252", {QStringLiteral("Subtitles © 2020 BBC Worldwide"), QStringLiteral("Hello there.")}},
        // Short files whose bytes all happen to form valid UTF-8.
        {"GB18030", {QStringLiteral("什么"), QStringLiteral("谢谢")}},
        {"BIG5", {QStringLiteral("聽覺")}},
        {"SHIFT_JIS", {QStringLiteral("多分")}},
        {"EUC-JP", {QStringLiteral("多分")}},
        {"EUC-KR", {QStringLiteral("체크")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        // Builds numbered cues of one second with a second between them: the first runs from 0.5
        // to 1.5 s, the next from 2.5 to 3.5 s.
        QString srt;
        for (qsizetype i = 0; i < c.texts.size(); ++i)
            srt += QString::number(i + 1) + u'\n' + srtTimeText(2.0 * double(i) + 0.5) + QStringLiteral(" --> ")
                   + srtTimeText(2.0 * double(i) + 1.5) + u'\n' + c.texts[i] + QStringLiteral("\n\n");
        placeVideoOnce();
        placeFile(QStringLiteral("talk.srt"), legacyEncoded(srt, c.encoding));
        openFiles({QStringLiteral("talk.srt")});
        // Stops here if the text was decoded wrongly, since a save would then only write the wrong
        // text back.
        ASSERT_EQ(lineTexts(model), c.texts);

        // Nothing was edited, yet the save has to write the file, because its encoding changes.
        model.document().save();

        EXPECT_EQ(model.message(), QStringLiteral("Saved talk.srt as UTF-8."));
        QStringList saved;
        // Reads the saved bytes back as captions, so the texts are compared without the numbers
        // and times around them.
        for (const Captions::ImportedCue& cue : CaptionFile::fromData(readFile(path(QStringLiteral("talk.srt"))), u"srt").cues)
            saved << cue.text;
        EXPECT_EQ(saved, c.texts);
    }
}

}  // namespace
