// The transcription screen driven with the keyboard and the mouse over the
// real application below it: a box drawn on the stage, the run keys, the part
// chooser during and after the run, every save format, another signer and
// the hand-over to the caption editor; and a failed opening seen from the
// empty card.

#include "captions/caption_file.h"
#include "e2e/transcription_stack.h"
#include "e2e/transcription_window.h"
#include "service/motion_recogniser.h"
#include "ui/kit/capsule_button.h"
#include "ui/shared/start_card.h"
#include "ui/transcribe/next_steps.h"
#include "ui/transcribe/play_buttons.h"
#include "ui/transcribe/signer_name_field.h"
#include "ui/transcribe/signers_list.h"
#include "ui/transcribe/timeline.h"
#include "ui/transcribe/transcript_panel.h"
#include "ui/transcribe/video_stage.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using ScreenHarness::settle;

// One run is carried through all its phases, so each step relies on the state the step before it
// left: the box and the name are set while the model is idle, the text saved is what the stopped
// run produced, and the editor gets the signer kept after it. ASSERT guards the steps that later
// ones can't do without; EXPECT lets the rest go on.
TEST(TranscriptionScreenByHand, RunsWithKeysSavesEveryFormatAndHandsOnToTheEditor)
{
    TranscriptionStack stack(QStringLiteral(KELVO_SIGN_ENGINE_PATH));
    ASSERT_TRUE(stack.listening);
    // Set before openAndGetReady starts up the account and the engine, so the run can't begin with
    // another recogniser.
    stack.service.setRecogniserFactory([] { return std::make_unique<MotionRecogniser>(); });
    TranscriptionWindow screen(stack);
    AppModel& model = screen.model;
    ASSERT_NE(screen.view, nullptr);
    ASSERT_TRUE(stack.openAndGetReady(QStringLiteral(KELVO_E2E_VIDEOS "/long.mp4")));
    settle();

    // A box drawn around the moving hand, then moved past the picture's right
    // edge, where it still holds the hand.
    auto* stage = static_cast<VideoStage*>(screen.view->videoStage());
    // Read only once the video is loaded and the screen has settled, because the drags below are
    // measured against this rectangle.
    const QRectF picture = stage->pictureRect();
    // Turns fractions of the picture into stage coordinates, so at(0.5, 0.5) is its centre. The
    // model's area uses the same fractions and can be compared with them directly.
    const auto at = [&](double x, double y) {
        return QPointF(picture.x() + x * picture.width(), picture.y() + y * picture.height());
    };
    // From 0.1 to 0.85 across gives a width of 0.75; the tolerance of 0.01 allows for rounding to
    // whole pixels.
    screen.drag(stage, at(0.1, 0.2), at(0.85, 0.55));
    EXPECT_NEAR(model.area().x(), 0.1, 0.01);
    EXPECT_NEAR(model.area().width(), 0.75, 0.01);
    // The press at (0.5, 0.4) lies inside the box, so the drag moves it instead of drawing a new
    // one. Two picture widths to the right is far too much: the width stays 0.75, so the left edge
    // stops at 1 - 0.75 = 0.25.
    screen.drag(stage, at(0.5, 0.4), at(0.5, 0.4) + QPointF(picture.width() * 2, 0));
    EXPECT_NEAR(model.area().x(), 0.25, 0.01) << "the moved box stops at the picture's edge";
    EXPECT_NEAR(model.area().width(), 0.75, 0.01);
    const QRectF box = model.area();

    auto* nameField = screen.view->nextSteps()->findChild<SignerNameField*>()->field();
    QTest::mouseClick(nameField, Qt::LeftButton);
    // The name has a space in it because Space is also a run key; the model must still be idle
    // afterwards.
    QTest::keyClicks(nameField, QStringLiteral("Ana Lee"));
    settle();
    EXPECT_EQ(model.signerName(), QStringLiteral("Ana Lee")) << "Space typed into the name stays there";
    EXPECT_EQ(model.run(), RunState::idle);

    Timeline& timeline = *static_cast<Timeline*>(screen.view->timeline());
    PlayButtons& buttons = *screen.view->playButtons();
    screen.key(Qt::Key_Return);
    ASSERT_EQ(model.run(), RunState::running) << "Return starts";
    EXPECT_EQ(model.area(), box) << "the box stays for the run";
    EXPECT_FALSE(timeline.startHere()->isVisible());
    EXPECT_FALSE(timeline.endHere()->isVisible());
    EXPECT_FALSE(timeline.track()->isEnabled());
    EXPECT_FALSE(screen.view->otherVideoButton()->isEnabled());

    screen.key(Qt::Key_Space);
    EXPECT_EQ(model.run(), RunState::paused) << "Space pauses";
    EXPECT_TRUE(buttons.resumeButton()->isVisible());
    EXPECT_TRUE(buttons.stopButton()->isEnabled());
    // Resume is on show at this point, and Return must not press it: only the Space below may
    // bring the run back.
    screen.key(Qt::Key_Return);
    EXPECT_EQ(model.run(), RunState::paused) << "Return does nothing while paused";
    screen.key(Qt::Key_Space);
    EXPECT_EQ(model.run(), RunState::running) << "Space resumes";

    // Stopping before a line has arrived could leave nothing to save and no words to hand to the
    // editor.
    ASSERT_TRUE(TranscriptionStack::waitFor([&] { return !model.lines().empty(); }));
    screen.key(Qt::CTRL | Qt::Key_Period);
    // Unlike pausing, which is checked right after its key, stopping is waited for.
    ASSERT_TRUE(TranscriptionStack::waitFor([&] { return model.run() == RunState::stopped; }));
    settle();
    EXPECT_TRUE(buttons.startAgainButton()->isVisible());
    screen.key(Qt::Key_Return);
    EXPECT_EQ(model.run(), RunState::stopped) << "Return never presses the glass Start again";
    EXPECT_TRUE(timeline.startHere()->isVisible()) << "the part buttons are back after the run";
    EXPECT_TRUE(timeline.track()->isEnabled());
    EXPECT_TRUE(screen.view->transcriptPanel()->isVisible());
    auto* panel = static_cast<TranscriptPanel*>(screen.view->transcriptPanel());
    EXPECT_TRUE(panel->endOfRun()->isVisible());

    // The save button's click writes text; the menu writes the caption files.
    QString spoken;
    for (const TranscriptLine& line : model.lines())
        spoken += line.text + u' ';
    // A run stopped midway can leave a sentence unfinished, and the saved files are expected to
    // hold that text too.
    spoken += model.inProgress();
    const QString text = stack.folder.filePath(QStringLiteral("run.txt"));
    // The fake dialog answers with this path, so it has to be set before the click that asks for
    // it.
    stack.dialogs->saveAs = text;
    QTest::mouseClick(screen.view->saveMenu()->saveButton(), Qt::LeftButton);
    settle();
    QFile saved(text);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << model.status().toStdString();
    // simplified() trims the ends and turns each stretch of whitespace into one space, so line
    // breaks in the file don't count as a difference.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()).simplified(), spoken.simplified());
    struct Format {
        const char* item;
        const char* file;
    };
    for (const Format& format : {Format{"Captions for most apps (.srt)", "run.srt"},
                                 Format{"Styled captions (.ass)", "run.ass"}}) {
        const QString path = stack.folder.filePath(QString::fromUtf8(format.file));
        stack.dialogs->saveAs = path;
        QAction* item = menuItem(*screen.view->saveMenu(), QString::fromUtf8(format.item));
        ASSERT_NE(item, nullptr) << format.item;
        item->trigger();
        settle();
        EXPECT_EQ(model.status(), QStringLiteral("Saved %1.").arg(QString::fromUtf8(format.file)));
        QStringList cues;
        // The file is read back with the application's own reader. Cues needn't match the
        // transcript's lines one to one, so the joined text is compared.
        for (const Captions::ImportedCue& cue : CaptionFile::load(path).cues)
            cues << cue.text;
        EXPECT_EQ(cues.join(u' ').simplified(), spoken.simplified()) << format.file;
    }

    // Another signer: the guide comes back for the next one, the first kept.
    QTest::mouseClick(panel->addSigner(), Qt::LeftButton);
    settle();
    // An ASSERT, since front() on an empty list would be undefined.
    ASSERT_EQ(model.signers().size(), 1U);
    EXPECT_EQ(model.signers().front().name, QStringLiteral("Ana Lee"));
    EXPECT_EQ(model.run(), RunState::idle);
    NextSteps& steps = *screen.view->nextSteps();
    EXPECT_TRUE(steps.isVisible());
    EXPECT_TRUE(steps.signersList()->isVisible());
    EXPECT_TRUE(screen.view->saveMenu()->isVisible()) << "a finished signer keeps the save menu";
    EXPECT_TRUE(nameField->text().isEmpty());
    // One signer is kept, so the next is offered the number 2.
    EXPECT_EQ(nameField->placeholderText(), QStringLiteral("Signer 2"));
    // In fractions of the picture this rectangle is all of it, which is how the model holds "no
    // box".
    EXPECT_EQ(model.area(), QRectF(0, 0, 1, 1)) << "the next signer starts without a box";
    EXPECT_FALSE(stage->clearButton()->isVisible());

    QTest::mouseClick(steps.fixWordsButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model.mode(), AppMode::edit);
    // The second signer has no run yet, so these words can only come from the first.
    EXPECT_FALSE(screen.editor.document().captions().words.empty());
}

// Neither the account nor the engine is started here: opening a file has to fail properly without
// them.
TEST(TranscriptionScreenByHand, ACaptionFileDroppedOnTheCardSaysWhyItDidNotOpen)
{
    TranscriptionStack stack(QStringLiteral(KELVO_SIGN_ENGINE_PATH));
    TranscriptionWindow screen(stack);
    ASSERT_TRUE(screen.view->emptyFace()->isVisible());
    const QString captions = stack.folder.filePath(QStringLiteral("talk.srt"));
    QFile file(captions);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A well-formed file with one cue, so it is refused for not being a video and not for being
    // damaged.
    file.write("1\n00:00:01,000 --> 00:00:02,000\nHello\n");
    file.close();

    // The card takes the drop itself; the failure shows up only in the opening that follows, which
    // is waited out next.
    ASSERT_TRUE(ScreenHarness::dropFiles(screen.view->startCard(), {captions}));
    ASSERT_TRUE(TranscriptionStack::waitFor([&] { return !screen.model.loadingVideo(); }));
    settle();
    EXPECT_TRUE(screen.view->emptyFace()->isVisible());
    EXPECT_TRUE(screen.view->failureLine()->isVisible());
    EXPECT_EQ(screen.view->failureLine()->text(), screen.model.status());
    // Without this, the comparison above would also pass with both texts empty.
    EXPECT_FALSE(screen.model.status().isEmpty());
    ScreenHarness::saveScreen(screen.window, QStringLiteral("transcribe-probe"), QStringLiteral("failed-drop"));
}

}  // namespace
