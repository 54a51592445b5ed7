// The window's fades, at the pace a user sees them: what comes and goes
// fades over the window, and nothing a user does waits for a fade.

#include "main_window_fixture.h"

#include "ui/kit/crossfade.h"
#include "ui/kit/motion.h"
#include "ui/main/about_panel.h"
#include "ui/main/mode_switch.h"

#include <QScopeGuard>

namespace {

using ScreenHarness::settle;

class WindowMotion : public MainWindowTest {
protected:
    // The pace is set by a static call, so it would carry over into the next test if the
    // destructor did not put it back to 0.
    WindowMotion()
        : MainWindowTest(true, QStringLiteral("token"))
    {
        Motion::setPace(1);
    }
    ~WindowMotion() override { Motion::setPace(0); }

    // Looks the fade up afresh on every call. A fade ends by itself, so a kept pointer may no
    // longer point to anything.
    Crossfade* fade() const { return Crossfade::over(window.get()); }

    // Returns as soon as no fade is found, so it is also true at once when none was running; check
    // fade() for null first where that matters.
    bool fadeEnds() { return QTest::qWaitFor([&] { return fade() == nullptr; }, 2000); }
};

TEST_F(WindowMotion, TheSignInCardFadesInAndTheFadeEndsByItself)
{
    trigger(QStringLiteral("Sign Out"));
    ASSERT_TRUE(view->layers().accountGate);
    EXPECT_TRUE(view->accountGateLayer()->isVisible()) << "the card is there at once, under the fade";
    Crossfade* running = fade();
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(running->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(running->geometry(), window->centralWidget()->geometry());
    // The fade may end between two polls, hence the null check before progress() is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fade() && fade()->progress() > 0 && fade()->progress() < 1; }, 1000))
        << "the fade passes through its middle";
    EXPECT_TRUE(fadeEnds());
}

TEST_F(WindowMotion, AClickDuringAFadeReachesTheWindowAndEndsTheFade)
{
    model->setMode(AppMode::transcribe);
    settle();
    // Wait out the fade of the mode set above, so that the one found below comes from the
    // shortcut.
    ASSERT_TRUE(fadeEnds());
    QTest::keyClick(window.get(), Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);
    settle();
    ASSERT_EQ(model->mode(), AppMode::edit);
    ASSERT_NE(fade(), nullptr) << "the editor fades in";
    ModeSwitch* modes = view->modeSwitch();
    QTest::mouseClick(modes, Qt::LeftButton, {}, modes->segmentRect(0).center());
    // Read with no settle() in between: the mode has to change within the click itself.
    EXPECT_EQ(model->mode(), AppMode::transcribe) << "the click was not held back";
    settle();
    // The click ended the first fade; the change it made fades in anew.
    EXPECT_TRUE(fadeEnds());
}

TEST_F(WindowMotion, TheAboutPanelGrowsInAndShrinksAway)
{
    trigger(QStringLiteral("About Kelvo"));
    auto* panel = window->findChild<AboutPanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(fade(), nullptr);
    EXPECT_TRUE(fadeEnds());
    // The opening fade is over by now, so a fade found next comes from closing.
    panel->close();
    settle();
    EXPECT_NE(fade(), nullptr) << "it fades away";
    EXPECT_TRUE(fadeEnds());
}

}  // namespace
