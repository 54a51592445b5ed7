/*
 * Checks the guide beside the transcription screen, which leads through marking a signer, choosing
 * a part and starting. The tests act on the model, by setting an area, marking times or finishing
 * a signer, and then read the guide's badges, texts and buttons. The guide thus has to follow the
 * model by itself, after a settle.
 */
#include "transcribe_screen_fixture.h"

#include "ui/kit/capsule_button.h"
#include "ui/transcribe/next_steps.h"
#include "ui/transcribe/step_badge.h"

#include <QLabel>

namespace {

using ScreenHarness::saveScreen;
using ScreenHarness::settle;

// The area is in fractions of the picture, as x, y, width and height, so {0, 0, 1, 1} is all of it
// and means no box. An end of nullopt means no end mark.
struct MarksCase {
    const char* what;
    QRectF area;
    double trimStart;
    std::optional<double> trimEnd;
    bool boxDone;
    bool partDone;
};

class NextStepsTest : public TranscribeScreenTest {
protected:
    // Each test starts with a video already open. The guide is fetched from the screen only after
    // that.
    NextStepsTest()
    {
        openVideo();
        guide = screen->nextSteps();
    }

    NextSteps* guide = nullptr;
};

TEST_F(NextStepsTest, StepsAreTickedOffByTheBoxAndThePartMarks)
{
    const std::vector<MarksCase> cases = {
        {"fresh video", {0, 0, 1, 1}, 0, std::nullopt, false, false},
        {"a box", {0.2, 0.1, 0.4, 0.5}, 0, std::nullopt, true, false},
        {"only an end", {0, 0, 1, 1}, 0, 4.0, false, true},
        {"only a start after 0", {0, 0, 1, 1}, 0.5, std::nullopt, false, true},
        {"both marks and a box", {0.5, 0.5, 0.1, 0.1}, 1, 2.0, true, true},
    };
    saveScreen(*window, QStringLiteral("transcribe"), QStringLiteral("idle"));
    for (const MarksCase& c : cases) {
        SCOPED_TRACE(c.what);
        openVideo();  // whole picture, whole video
        model->setArea(c.area);
        // A start of 0 is what a fresh video has, so it needs no mark. Marks are taken at the
        // current position, hence the seek before each.
        if (c.trimStart > 0) {
            model->seek(c.trimStart);
            model->markTrimStart();
        }
        if (c.trimEnd) {
            model->seek(*c.trimEnd);
            model->markTrimEnd();
        }
        tasks->settle();
        settle();
        // Makes sure the marks are where the case wants them, so that a wrong badge is the guide's
        // doing.
        ASSERT_EQ(model->trimStart(), c.trimStart);
        ASSERT_EQ(model->trimEnd(), c.trimEnd);
        EXPECT_EQ(guide->stepBadge(1)->done(), c.boxDone);
        EXPECT_EQ(guide->stepBadge(2)->done(), c.partDone);
        EXPECT_FALSE(guide->stepBadge(3)->done());
    }
}

TEST_F(NextStepsTest, TheTextsFollowTheFinishedSigners)
{
    EXPECT_EQ(guide->stepTitle(1)->text(), QStringLiteral("Mark the signer"));
    EXPECT_EQ(guide->stepDetail(1)->text(),
              QStringLiteral("Drag a box around the person signing. Without a box, the whole picture is watched."));
    EXPECT_EQ(guide->stepTitle(2)->text(), QStringLiteral("Choose the part (optional)"));
    EXPECT_EQ(guide->stepTitle(3)->text(), QStringLiteral("Click Start"));
    EXPECT_FALSE(guide->signersList()->isVisible());
    EXPECT_FALSE(guide->fixWordsButton()->isVisible());
    EXPECT_TRUE(guide->privacyNote()->text().startsWith(
        QStringLiteral("Only the movement of the hands, face and body goes to ")));

    runWithText();
    // The finished signer moves to the list and the guide starts over for another one, with the
    // texts for a next signer.
    model->nextSigner();
    settle();
    EXPECT_EQ(guide->stepTitle(1)->text(), QStringLiteral("Mark the next signer"));
    EXPECT_EQ(guide->stepDetail(1)->text(), QStringLiteral("Drag a box around the next person signing."));
    EXPECT_TRUE(guide->signersList()->isVisible());
    EXPECT_TRUE(guide->fixWordsButton()->isVisible());
    EXPECT_EQ(guide->fixWordsButton()->width(), guide->contentsRect().width() - 40) << "the column's full width";
    saveScreen(*window, QStringLiteral("transcribe"), QStringLiteral("next-signer"));

    // Removing a signer asks first, and this answers yes. With the only signer gone, the texts go
    // back to those of the start.
    dialogs->confirms = true;
    model->removeSigner(model->signers().front().id);
    settle();
    EXPECT_EQ(guide->stepTitle(1)->text(), QStringLiteral("Mark the signer"));
    EXPECT_FALSE(guide->fixWordsButton()->isVisible());
}

TEST_F(NextStepsTest, FixWordsAndTimingOpensTheSignersInTheEditor)
{
    signIn();
    runWithText();
    model->nextSigner();
    settle();
    QTest::mouseClick(guide->fixWordsButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->mode(), AppMode::edit);
    // The change of mode alone is not enough: the signer's words have to arrive in the editor's
    // document.
    EXPECT_FALSE(editor->document().captions().words.empty());
}

}  // namespace
