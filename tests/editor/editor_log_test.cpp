/*
 * Checks the text an edit leaves in the editor's log, first through functions that only build
 * text, then through a model that writes the log file. The EditEntry tests pass the lines before
 * and after a change and compare the resulting entry, so they need neither model nor file. The
 * EditorLogFile tests run on the fixture, which removes the log once its model is built, so
 * logEntries() returns what the test itself caused. Positions count from 0 in the code and from 1
 * in the entries.
 */
#include "editor_fixture.h"

#include "editor/edit_entry.h"
#include "editor/editor_log.h"

#include <QDir>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

Captions::Line line(int number, double start, double end, const char* text)
{
    return Captions::Line{.number = number, .start = start, .end = end, .text = QString::fromUtf8(text)};
}

// Line i runs from 2i to 2i + 1.5 s, with the shift added to both ends. Lists with different
// shifts differ only in their times, so their texts still pair up.
std::vector<Captions::Line> numberedLines(int count, double shift = 0)
{
    std::vector<Captions::Line> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(line(i, 2.0 * i + shift, 2.0 * i + 1.5 + shift, QStringLiteral("caption %1").arg(i).toUtf8()));
    return lines;
}

// Position 2 is shown as #3 and runs from 4.00 to 5.50. No earlier line reads "new words", so the
// changed row is marked as new text instead of giving earlier times.
TEST(EditEntry, ShowsTheSelectedCaptionAsItWasAndTheChangedOnes)
{
    std::vector<Captions::Line> before = numberedLines(10);
    std::vector<Captions::Line> after = before;
    after[2].text = QStringLiteral("new words");

    EXPECT_EQ(editEntry(QStringLiteral("Edit Text"), 2, before, after),
              QStringLiteral("Edit Text: selected #3, lines 10 -> 10\n"
                             "    was #3 4.00-5.50 \"caption 2\"\n"
                             "    now #3 4.00-5.50 \"new words\" (new text)"));
}

// Position 5 is past the two lines: the head still names it as #6, but there is no caption to show
// as it was.
TEST(EditEntry, HeadWithoutSelectionOrWithAStaleOne)
{
    const std::vector<Captions::Line> lines = numberedLines(2);
    EXPECT_EQ(editEntry(QStringLiteral("Hide Names"), std::nullopt, lines, lines),
              QStringLiteral("Hide Names: selected none, lines 2 -> 2"));
    EXPECT_EQ(editEntry(QStringLiteral("Hide Names"), 5, lines, lines),
              QStringLiteral("Hide Names: selected #6, lines 2 -> 2"));
}

// All 20 captions move by 1 s: one head, 12 listed rows and the row counting the other 8 make 14.
TEST(EditEntry, ListsTwelveChangesAndCountsTheRest)
{
    const QString entry = editEntry(QStringLiteral("Shift Times"), std::nullopt, numberedLines(20), numberedLines(20, 1));
    const QStringList rows = entry.split(u'\n');
    ASSERT_EQ(rows.size(), 14);
    EXPECT_EQ(rows[1], QStringLiteral("    now #1 1.00-2.50 \"caption 0\" (was 0.00-1.50)"));
    EXPECT_TRUE(rows[12].startsWith(QStringLiteral("    now #12 ")));
    EXPECT_EQ(rows[13], QStringLiteral("    ... 8 more"));
}

TEST(EditEntry, TimesCloserThanFiveMillisecondsAreUnchanged)
{
    struct Case {
        double shift;
        bool listed;
    };
    // A listed change puts a row under the head, so a line feed in the entry tells whether the
    // change counted.
    for (const Case c : {Case{0.004, false}, Case{-0.004, false}, Case{0.01, true}}) {
        const std::vector<Captions::Line> before = numberedLines(1);
        std::vector<Captions::Line> after = before;
        after[0].end += c.shift;
        EXPECT_EQ(editEntry(QStringLiteral("Change End"), std::nullopt, before, after).contains(u'\n'), c.listed)
            << c.shift;
    }
}

// Equal texts pair up by their order, not by their times. With the first one deleted, the caption
// left at 5 to 6 s is paired with the old first and looks moved; with the second deleted, it
// equals its partner and gets no row.
TEST(EditEntry, EqualTextsMatchInOrder)
{
    const std::vector<Captions::Line> before = {line(0, 0, 1, "same"), line(1, 5, 6, "same")};

    const std::vector<Captions::Line> firstDeleted = {line(0, 5, 6, "same")};
    EXPECT_EQ(editEntry(QStringLiteral("Delete Caption"), std::nullopt, before, firstDeleted),
              QStringLiteral("Delete Caption: selected none, lines 2 -> 1\n"
                             "    now #1 5.00-6.00 \"same\" (was 0.00-1.00)"));

    const std::vector<Captions::Line> secondDeleted = {line(0, 0, 1, "same")};
    EXPECT_EQ(editEntry(QStringLiteral("Delete Caption"), std::nullopt, before, secondDeleted),
              QStringLiteral("Delete Caption: selected none, lines 2 -> 1"));
}

TEST(EditEntry, LongTextsAreCutAndLineBreaksFlattened)
{
    // The accent's bytes end their own string piece because a hex escape takes in every hex digit
    // that follows, here the 1.
    const std::vector<Captions::Line> before = {
        line(0, 0, 1, "first line\nsecond line of a caption that is too long to show"),
        line(1, 2, 3, "e\xcc\x81" "123456789012345678901234567890123456789" "tail")};
    const QString entry = editEntry(QStringLiteral("Show Names"), 0, before, {});
    EXPECT_EQ(entry, QStringLiteral("Show Names: selected #1, lines 2 -> 0\n"
                                    "    was #1 0.00-1.00 \"first line second line of a caption that\""));
    // The text is cut after 40 characters as a reader counts them: the e with its combining accent
    // is one, the 39 digits are the rest.
    const QString second = editEntry(QStringLiteral("Show Names"), 1, before, {});
    EXPECT_TRUE(second.endsWith(QStringLiteral("\"e\u0301123456789012345678901234567890123456789\""))) << second.toStdString();
}

// A key holds how many earlier lines have the same text, so the "a" at 0, 2 and 3 gets 0, 1 and 2.
TEST(EditEntry, LineKeysCountEarlierEqualTexts)
{
    const QHash<LineKey, int> keys =
        linesByText({line(0, 0, 1, "a"), line(1, 1, 2, "b"), line(2, 2, 3, "a"), line(3, 3, 4, "a")});
    EXPECT_EQ(keys, (QHash<LineKey, int>{{{0, "a"}, 0}, {{0, "b"}, 1}, {{1, "a"}, 2}, {{2, "a"}, 3}}));
}

TEST(EditorLogText, RemovedNeverShownMessage)
{
    EXPECT_EQ(EditorDocument::removedNeverShownMessage(0), QString());
    EXPECT_EQ(EditorDocument::removedNeverShownMessage(1),
              QStringLiteral("Removed 1 caption that never showed (no time on screen). Save to keep the file without it."));
    EXPECT_EQ(EditorDocument::removedNeverShownMessage(3),
              QStringLiteral("Removed 3 captions that never showed (no time on screen). Save to keep the file without them."));
}

TEST(EditorLogText, TimeStampsCarryTheirZoneOffset)
{
    struct Case {
        int offset;
        const char* expected;
    };
    const Case cases[] = {
        {3600, "2026-03-01T14:05:09+01:00"},
        {-(5 * 3600 + 30 * 60), "2026-03-01T14:05:09-05:30"},
        {0, "2026-03-01T14:05:09Z"},
    };
    for (const Case& c : cases) {
        // The 700 ms are dropped, not rounded up to the next second.
        const QDateTime moment(QDate(2026, 3, 1), QTime(14, 5, 9, 700), QTimeZone(c.offset));
        EXPECT_EQ(logTimeStamp(moment), QString::fromLatin1(c.expected));
    }
}

using EditorLogFile = EditorTest;

TEST_F(EditorLogFile, EntriesAreAppendedWithALocalTimeStamp)
{
    QDir(Folders::appState()).removeRecursively();
    EditorModel fresh({.dialogs = std::make_unique<FakeDialogs>(), .tasks = std::make_unique<ManualTasks>()},
                      styles);
    fresh.document().log(QStringLiteral("Opened a.srt"));
    fresh.document().log(QStringLiteral("two\n    lines"));

    QFile file(logPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(file.readAll()).split(u'\n');
    // Two entries fill three rows, and the line feed that closes the last one leaves an empty
    // fourth. Only the first row of an entry has a time stamp.
    ASSERT_EQ(rows.size(), 4);
    const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d) )"));
    EXPECT_TRUE(stamp.match(rows[0]).hasMatch()) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral(" Opened a.srt")));
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral(" two")));
    EXPECT_EQ(rows[2], QStringLiteral("    lines"));
    EXPECT_EQ(rows[3], QString());
}

TEST_F(EditorLogFile, AnUnwritableLogDoesNotStopTheEdit)
{
    QFile::remove(logPath());
    ASSERT_TRUE(QDir().mkpath(logPath()));  // a folder where the file would go
    open(numberedDocument(2));
    model.edits().setShowNames(QStringLiteral("Hide Names"), false);
    EXPECT_FALSE(model.document().captions().showNames);
    EXPECT_EQ(stack.count(), 1);
    // The fixture clears the log with QFile::remove, which can't delete a folder, so a folder left
    // here would block the log of later tests.
    QDir(logPath()).removeRecursively();
}

TEST_F(EditorLogFile, EditEntryOfAStartChangeAndItsUndo)
{
    open(numberedDocument(3));
    model.select(1, false);
    model.edits().commitDrag(1, QStringLiteral("Change Start"), 2.5, 3.5);
    // The undo writes an entry of its own in which the two states trade places: 2.50 is now the
    // old start and 2.00 the new one.
    stack.undo();

    EXPECT_EQ(logEntries(), (QStringList{
        "Change Start: selected #2, lines 3 -> 3\n"
        "    was #2 2.00-3.50 \"c1 x1\"\n"
        "    now #2 2.50-3.50 \"c1 x1\" (was 2.00-3.50)",
        "Undo/Redo Change Start: selected #2, lines 3 -> 3\n"
        "    was #2 2.50-3.50 \"c1 x1\"\n"
        "    now #2 2.00-3.50 \"c1 x1\" (was 2.50-3.50)",
    }));
}

}  // namespace
