/*
 * Takes the main window from signed out to signed in and checks that the sign-in layer keeps the
 * home view, the start button and the editor disabled until the account is accepted.
 */
#include "main_window_fixture.h"

#include "ui/account/account_badge.h"
#include "ui/account/account_entry.h"
#include "ui/account/account_gate.h"
#include "ui/account/sign_in_form.h"
#include "ui/main/home_view.h"

#include <QLineEdit>

using ScreenHarness::saveScreen;
using ScreenHarness::settle;

TEST_F(MainWindowTest, TheSignInCardCoversAWindowThatCannotBeUsedBeneathIt)
{
    auto* gate = qobject_cast<AccountGate*>(view->accountGateLayer()->content());
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->isVisible());
    EXPECT_NE(qobject_cast<AccountEntry*>(gate->screen()), nullptr);
    EXPECT_FALSE(view->startScreenButton()->isEnabled());
    EXPECT_FALSE(view->homeView()->isEnabled());
    auto* badge = view->accountBadgeSlot()->findChild<AccountBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    auto* form = gate->findChild<SignInForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->usernameField()->hasFocus());
    saveScreen(*window, QStringLiteral("main-window"), QStringLiteral("sign-in"));

    // A disabled screen's shortcuts do nothing.
    model->setMode(AppMode::edit);
    settle();
    EXPECT_FALSE(view->editorView()->isEnabled());
    EXPECT_TRUE(gate->isVisible());

    // Stored before signIn(), because the badge is expected to show this name afterwards.
    defaults.setValue(QStringLiteral("accountUsername"), QStringLiteral("ana"));
    signIn();
    EXPECT_FALSE(view->accountGateLayer()->isVisible());
    EXPECT_TRUE(view->homeView()->isEnabled());
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), QStringLiteral("ana"));
}
