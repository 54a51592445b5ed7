/*
 * Checks the transcript panel alone on a backdrop, against a model that is given its text, run
 * states and clock by hand. The base fixture opens the video and plays the runs, and make() builds
 * the panel at the moment a test chooses. Built late, the panel has to take up a transcript that
 * is already there; built early, it has to follow the changes. Clicks and typing go the other way,
 * from the panel to the model, whose state is then read.
 */
#include "editor/standard_editor_ports.h"
#include "ui/kit/capsule_button.h"
#include "ui/transcribe/color_dot.h"
#include "ui/transcribe/signer_name_field.h"
#include "ui/transcribe/signers_list.h"
#include "ui/transcribe/transcript_lines.h"
#include "ui/transcribe/transcript_panel.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"

#include "editor_panels.h"
#include "transcribe_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

using ScreenHarness::Backdrop;
using ScreenHarness::saveScreen;
using ScreenHarness::settle;

class TranscriptPanelTest : public TranscribeScreenTest {
protected:
    void make(double textSize = 17)
    {
        // The width of 380 is the one the guide has in the same side column of the main window.
        panel = new TranscriptPanel(*model, editor, textSize);
        panel->setFixedSize(380, 620);
        window = std::make_unique<Backdrop>(panel);
    }

    // Must stay declared before the editor, which is constructed with it.
    StyleStore styles{defaults};
    // The editor shares the media with the transcription model but gets a task runner of its own,
    // so tasks->settle does not run the editor's work.
    EditorModel editor{standardEditorPorts({.dialogs = std::make_unique<EditorPanels>(),
                                            .media = media,
                                            .tasks = std::make_unique<ManualTasks>()}),
                       styles};
    // Null until make() is called, so a test has to call that before it touches the panel.
    TranscriptPanel* panel = nullptr;
    std::unique_ptr<Backdrop> window;
};

TEST(TranscriptWordCount, OnlySpacesPartWords)
{
    struct Case {
        const char* what;
        QString settled;
        QString all;
        int words;
    };
    // Only the space character parts words: "hello\tthere friend" counts 2, the first being
    // "hello\tthere". Repeated, leading and trailing spaces add no empty words.
    const Case cases[] = {
        {"three spaces between two words", {}, QStringLiteral("hello   there"), 2},
        {"leading and trailing spaces", {}, QStringLiteral("  hello there  "), 2},
        {"a line break parts nothing", {}, QStringLiteral("hello\nthere"), 1},
        {"a tab parts nothing", {}, QStringLiteral("hello\tthere friend"), 2},
        {"sentences and text in progress", QStringLiteral("One two. Three."), QStringLiteral("One two. Three. Four"),
         4},
        {"nothing", {}, {}, 0},
    };
    for (const Case& c : cases) {
        // A new model for each row, so that no text is carried over.
        TranscribeScreen screen;
        screen.model->setRun(RunState::running);
        // The whole text comes first here, the other way round from the fields of Case. It
        // includes the settled sentences, which must count once: "One two. Three. Four" gives 4,
        // not 7.
        screen.model->receiveText(c.all, c.settled);
        EXPECT_EQ(screen.model->wordCount(), c.words) << c.what;
    }
}

TEST_F(TranscriptPanelTest, ARunShowsThePlaceholderThenTheLinesAndTheCount)
{
    open();
    // The run starts before the panel exists, so the panel has to find the right placeholder from
    // the state it is given.
    model->setRun(RunState::running);
    settle();
    make();
    EXPECT_TRUE(panel->placeholder()->isVisible());
    EXPECT_EQ(panel->placeholderText()->text(), QStringLiteral("Waiting for signing…"));
    EXPECT_FALSE(panel->wordCount()->isVisible());
    EXPECT_FALSE(panel->copyButton()->isVisible());
    EXPECT_FALSE(panel->endOfRun()->isVisible());
    saveScreen(*panel, QStringLiteral("transcript-panel"), QStringLiteral("waiting"));

    // No sentence is settled yet, so the whole text is in progress and makes up a single row.
    model->receiveText(QStringLiteral("Good morning"), QString());
    settle();
    EXPECT_FALSE(panel->placeholder()->isVisible());
    EXPECT_EQ(panel->wordCount()->text(), QStringLiteral("2 words"));
    ASSERT_EQ(panel->lines()->rowCount(), 1);
    EXPECT_EQ(panel->lines()->textCell(0)->text(), QStringLiteral("Good morning"));
    // The cell exists because times are shown, but it stays empty for text in progress. With times
    // switched off there would be no cell at all.
    ASSERT_NE(panel->lines()->timeCell(0), nullptr);
    EXPECT_EQ(panel->lines()->timeCell(0)->text(), QString());

    // What follows the settled part is the text in progress, so this makes two rows with 3 + 2 = 5
    // words.
    model->receiveText(QStringLiteral("Good morning everyone. Today we"), QStringLiteral("Good morning everyone."));
    model->setRun(RunState::paused);
    settle();
    ASSERT_EQ(panel->lines()->rowCount(), 2);
    EXPECT_EQ(panel->lines()->textCell(0)->text(), QStringLiteral("Good morning everyone."));
    EXPECT_EQ(panel->lines()->textCell(1)->text(), QStringLiteral("Today we"));
    EXPECT_EQ(panel->wordCount()->text(), QStringLiteral("5 words"));
    EXPECT_FALSE(panel->endOfRun()->isVisible());

    QTest::mouseClick(panel->copyButton(), Qt::LeftButton);
    // The copy has one row to a line and includes the text in progress, but not the times.
    EXPECT_EQ(system->copied, QStringList{QStringLiteral("Good morning everyone.\nToday we")});
    EXPECT_EQ(model->status(), QStringLiteral("Transcript copied."));
}

TEST_F(TranscriptPanelTest, TimesFollowTheSettingAndTheClockText)
{
    // The video lasts 4000 seconds, so that the clock value of 3725 used below lies within it.
    open({1280, 720}, 4000);
    make();
    model->setRun(RunState::running);
    // The model takes the lag off the clock when it times a sentence, so adding it here gives
    // exactly 59.9. That must show as 0:59, since seconds are cut off and not rounded up to 1:00.
    model->clock().setValue(59.9 + model->lagSeconds());
    model->receiveText(QStringLiteral("First."), QStringLiteral("First."));
    // 3725 seconds are 3600 + 120 + 5, hence 1:02:05. The first sentence keeps the time it got
    // before.
    model->clock().setValue(3725 + model->lagSeconds());
    model->receiveText(QStringLiteral("First. Second. And"), QStringLiteral("First. Second."));
    settle();
    ASSERT_EQ(panel->lines()->rowCount(), 3);
    EXPECT_EQ(panel->lines()->timeCell(0)->text(), QStringLiteral("0:59"));
    EXPECT_EQ(panel->lines()->timeCell(1)->text(), QStringLiteral("1:02:05"));
    // The row in progress has no time yet, but its cell keeps the width of the column.
    EXPECT_EQ(panel->lines()->timeCell(2)->width(), 44);

    model->setShowTimes(false);
    settle();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(panel->lines()->timeCell(row), nullptr);
}

TEST_F(TranscriptPanelTest, NewTextScrollsToTheEndButOpeningShowsTheTop)
{
    open();
    QString all;
    for (int i = 1; i <= 40; ++i)
        all += QStringLiteral("Sentence number %1 of a long talk. ").arg(i);
    transcribe(all.trimmed(), all.trimmed(), RunState::stopped);
    make();
    QScrollBar* bar = panel->lines()->verticalScrollBar();
    // If the text fitted, the top and the end would both be at 0 and the checks below could not
    // tell them apart.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);

    model->setShowTimes(false);  // no new text: stays
    settle();
    EXPECT_EQ(bar->value(), 0);

    model->setRun(RunState::running);
    // The settled text is the same as before, so the one new thing is the row in progress, and
    // that alone must bring the view to the end.
    model->receiveText(all + QStringLiteral(" More"), all.trimmed());
    settle();
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(TranscriptPanelTest, TheEndOfRunGroupKeepsSignersAndOpensTheEditor)
{
    open();
    // The panel is built before any run, so it first shows the placeholder of an idle model and
    // then has to follow the run.
    make();
    EXPECT_EQ(panel->placeholderText()->text(), QStringLiteral("The text appears here while the video plays."));
    transcribe(QStringLiteral("Hello there. How are you?"), QStringLiteral("Hello there. How are you?"));
    ASSERT_TRUE(panel->endOfRun()->isVisible());
    EXPECT_FALSE(panel->signersList()->isVisible());
    EXPECT_EQ(panel->fixWords()->toolTip(),
              QStringLiteral("Open these captions in Edit captions, to fix words and timing while watching the video"));
    model->setSignerName(QStringLiteral("Ana"));
    settle();
    saveScreen(*panel, QStringLiteral("transcript-panel"), QStringLiteral("finished"));

    // The click files the finished transcript under Ana with its 2 + 3 = 5 words, and leaves the
    // name field empty for the next signer.
    QTest::mouseClick(panel->addSigner(), Qt::LeftButton);
    settle();
    ASSERT_EQ(model->signers().size(), 1u);
    EXPECT_EQ(model->signers()[0].name, QStringLiteral("Ana"));
    EXPECT_EQ(model->signers()[0].words, 5);
    EXPECT_EQ(panel->nameField()->field()->text(), QString());
    EXPECT_EQ(panel->nameField()->field()->placeholderText(), QStringLiteral("Signer 2"));

    // With one signer kept and new text of a second, the list appears and the button's tip speaks
    // of all the captions together.
    transcribe(QStringLiteral("Fine, thanks."), QStringLiteral("Fine, thanks."));
    ASSERT_TRUE(panel->signersList()->isVisible());
    EXPECT_EQ(panel->fixWords()->toolTip(),
              QStringLiteral("Open every signer's captions in Edit captions, together in time order"));
    saveScreen(*panel, QStringLiteral("transcript-panel"), QStringLiteral("signers"));

    QTest::mouseClick(panel->fixWords(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->mode(), AppMode::edit);
}

TEST_F(TranscriptPanelTest, TheEndOfRunGroupWaitsForTheEndOfARunWithText)
{
    struct Case {
        const char* what;
        RunState run;
        bool text;
        bool shown;
    };
    // Neither condition is enough alone: the paused and finishing rows have text but no ended run,
    // and the last row has an ended run but no text.
    const Case cases[] = {
        {"finished with text", RunState::finished, true, true},
        {"stopped with text", RunState::stopped, true, true},
        {"paused", RunState::paused, true, false},
        {"finishing", RunState::finishing, true, false},
        {"finished without text", RunState::finished, false, false},
    };
    open();
    make();
    for (const Case& c : cases) {
        // The panel and the model serve all the rows, so each one starts from an empty transcript
        // and a new run.
        model->clearTranscript();
        model->setRun(RunState::running);
        if (c.text)
            model->receiveText(QStringLiteral("Hi."), QStringLiteral("Hi."));
        model->setRun(c.run);
        settle();
        EXPECT_EQ(panel->endOfRun()->isVisible(), c.shown) << c.what;
    }
}

TEST_F(TranscriptPanelTest, SignersAreListedAndRemovedOnlyOutsideARun)
{
    open();
    // Each pass gives the current signer text and a name before nextSigner files them. After two
    // passes the name field belongs to the third signer.
    for (const char* name : {"Ana", "Ben"}) {
        transcribe(QStringLiteral("One two three."), QStringLiteral("One two three."));
        model->setSignerName(QString::fromUtf8(name));
        model->nextSigner();
    }
    make();
    SignerNameField* name = panel->nameField();
    EXPECT_EQ(name->field()->placeholderText(), QStringLiteral("Signer 3"));
    EXPECT_EQ(name->dot()->color(), QColor(0x7c, 0xe3, 0x8b));

    // This list stands on its own, so its buttons can be seen and clicked whatever the panel shows
    // at the time.
    auto list = std::make_unique<SignersList>(*model);
    list->show();
    settle();
    ASSERT_EQ(list->rows().size(), 2);
    auto* remove = list->rows()[1]->findChild<CapsuleButton*>(QStringLiteral("remove"));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Remove Ben"));

    model->setRun(RunState::running);
    settle();
    // The button is looked up again after each change of the run, because the list may have built
    // new rows and the old pointer could be dangling.
    remove = list->rows()[1]->findChild<CapsuleButton*>(QStringLiteral("remove"));
    EXPECT_FALSE(remove->isEnabled());

    model->setRun(RunState::stopped);
    settle();
    remove = list->rows()[1]->findChild<CapsuleButton*>(QStringLiteral("remove"));
    // Row 1 is Ben, so Ana in row 0 must be the one left.
    QTest::mouseClick(remove, Qt::LeftButton);
    settle();
    ASSERT_EQ(model->signers().size(), 1u);
    EXPECT_EQ(model->signers()[0].name, QStringLiteral("Ana"));
    EXPECT_EQ(list->rows().size(), 1);

    // Typing names the signer at once; the name comes back from the model.
    QTest::keyClicks(name->field(), QStringLiteral("Cleo"));
    // Read without settling first, so the name must have reached the model during the key presses.
    EXPECT_EQ(model->signerName(), QStringLiteral("Cleo"));
    model->setSignerName(QString());
    settle();
    EXPECT_EQ(name->field()->text(), QString());
}

TEST_F(TranscriptPanelTest, TheSeventhSignerTakesTheFirstColourAgain)
{
    open();
    // Six signers are filed, which makes the current one the seventh. The number goes on to 7
    // while the colours start over.
    for (int i = 0; i < 6; ++i) {
        transcribe(QStringLiteral("Hi."), QStringLiteral("Hi."));
        model->nextSigner();
    }
    make();
    EXPECT_EQ(panel->nameField()->dot()->color(), QColor(0xff, 0xd6, 0x0a));
    EXPECT_EQ(panel->nameField()->field()->placeholderText(), QStringLiteral("Signer 7"));
}

}  // namespace
