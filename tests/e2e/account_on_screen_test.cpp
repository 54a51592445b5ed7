// The account's ups and downs as the transcription screen shows them: the
// real window over the real engine and account, with the stand-in service
// over loopback.

#include "e2e/transcription_stack.h"
#include "e2e/transcription_window.h"
#include "ui/account/sign_in_form.h"
#include "ui/account/working_button.h"
#include "ui/kit/capsule_button.h"
#include "ui/main/overlay_layer.h"
#include "ui/transcribe/play_buttons.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using ScreenHarness::saveScreen;
using ScreenHarness::settle;

QString video(const char* name)
{
    return QStringLiteral(KELVO_E2E_VIDEOS "/") + QString::fromLatin1(name);
}

// The service refuses recognition during a run for a reason that the status
// check after the run no longer gives: the account is usable again, and so
// is sign recognition, without signing out and in.
class ADenialDuringARun : public testing::TestWithParam<const char*> {};

TEST_P(ADenialDuringARun, ThatTheNextCheckDoesNotGiveLeavesStartEnabled)
{
    TranscriptionStack stack(QStringLiteral(KELVO_SIGN_ENGINE_PATH));
    ASSERT_TRUE(stack.listening);
    TranscriptionWindow screen(stack);
    AppModel& model = screen.model;
    ASSERT_TRUE(stack.openAndGetReady(video("long.mp4")));
    settle();
    PlayButtons& buttons = *screen.view->playButtons();
    QTest::mouseClick(buttons.startButton(), Qt::LeftButton);
    ASSERT_EQ(model.run(), RunState::running);
    ASSERT_TRUE(stack.waitFor([&] { return !stack.service.events(ServiceEvent::Kind::movement).isEmpty(); }));

    stack.service.sendDenied(QString::fromLatin1(GetParam()), QStringLiteral("Recognition is refused for now."));
    ASSERT_TRUE(stack.waitFor([&] { return model.run() == RunState::stopped; }));
    ASSERT_TRUE(stack.waitFor([&] {
        return model.account()->state().kind == AccountState::Kind::signedIn && model.modelReady()
               && model.connected();
    })) << stack.statuses.join(u'|').toStdString();
    settle();

    EXPECT_EQ(model.engine(), EngineDisplay::ready);
    EXPECT_FALSE(screen.main->accountGateLayer()->isVisible());
    CapsuleButton* start = buttons.startAgainButton()->isVisible() ? buttons.startAgainButton() : buttons.startButton();
    ASSERT_TRUE(start->isVisible());
    EXPECT_TRUE(start->isEnabled());
    saveScreen(screen.window, QStringLiteral("transcribe-denied"), QString::fromLatin1(GetParam()));

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(model.run(), RunState::running);
}

INSTANTIATE_TEST_SUITE_P(Reasons, ADenialDuringARun, testing::Values("blocked", "terms", "pending"));

// Started signed out with a file that isn't a video: once signed in, the
// status is the idle one and the card says why the file didn't open, however
// the opening's failure and the account's check fell in time.
TEST(SigningInAfterAFailedOpening, ShowsTheIdleStatusAndWhyTheFileDidNotOpen)
{
    TranscriptionStack stack(QStringLiteral(KELVO_SIGN_ENGINE_PATH));
    ASSERT_TRUE(stack.listening);
    AppModel& model = *stack.model;
    model.account()->logout();
    TranscriptionWindow screen(stack);
    const QString notAVideo = stack.folder.filePath(QStringLiteral("talk.mp4"));
    QFile file(notAVideo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("These are notes, not a video.\n");
    file.close();

    // As a start from the command line: the account's check and the
    // opening go on at the same time; here the check answers in the very
    // turn the opening fails.
    QString failure;
    QObject::connect(&model, &AppModel::statusChanged, &model, [&] {
        if (failure.isEmpty() && !model.loadingVideo() && !model.video()) {
            failure = model.status();
            model.wireUp();
            model.signOut();
        }
    });
    model.openVideo(notAVideo);
    ASSERT_TRUE(stack.waitFor([&] { return !failure.isEmpty(); }));
    ASSERT_TRUE(stack.waitFor([&] { return model.account()->state().kind == AccountState::Kind::signedOut; }));
    settle();
    ASSERT_TRUE(screen.main->accountGateLayer()->isVisible());

    auto* form = screen.main->accountGateLayer()->findChild<SignInForm*>();
    ASSERT_NE(form, nullptr);
    form->usernameField()->setText(TranscriptionStack::userName);
    form->passwordField()->setText(QStringLiteral("secret"));
    QTest::mouseClick(form->signInButton(), Qt::LeftButton);
    ASSERT_TRUE(stack.waitFor([&] { return model.modelReady() && model.connected(); }))
        << stack.statuses.join(u'|').toStdString();
    settle();

    EXPECT_FALSE(screen.main->accountGateLayer()->isVisible());
    EXPECT_EQ(model.status(), QStringLiteral("Choose a video of someone signing."));
    EXPECT_TRUE(screen.view->emptyFace()->isVisible());
    EXPECT_TRUE(screen.view->failureLine()->isVisible());
    EXPECT_EQ(screen.view->failureLine()->text(), failure);
    saveScreen(screen.window, QStringLiteral("transcribe-signed-in"), QStringLiteral("after-failed-opening"));
}

}  // namespace
