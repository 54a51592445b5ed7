#pragma once

#include "service/updates_fixture.h"
#include "transcribe/app_model.h"
#include "transcribe/app_model_fakes.h"
#include "transcribe/standard_model_ports.h"
#include "ui/main/app_icon.h"

#include "screen_harness.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>

// An update checker and an account of a signed-in user against the
// stand-in service, both owned by a transcription model over fakes of its
// other ports, as the screens get them.
class UpdateScreensTest : public UpdatesFixture {
protected:
    void SetUp() override
    {
        UpdatesFixture::SetUp();
        // The program's icon, which the update window's header shows.
        QApplication::setWindowIcon(QIcon(appIcon(256)));
        makeUpdates();
        // These pointers are taken before the moves below leave updates and account empty.
        checker = updates.get();
        user = account.get();
        // The initialisers below run in order, so account has already been moved from when
        // UpdatesAccess is built, and *account would then dereference null. The reference still
        // names the same object, which AccountAccess holds by then.
        Account& accountRef = *account;
        auto fakeEngine = std::make_unique<FakeEngine>();
        engine = fakeEngine.get();
        model = std::make_unique<AppModel>(
            AppModel::Ports{.engine = std::move(fakeEngine),
                            .account = std::make_unique<AccountAccess>(std::move(account)),
                            .updates = std::make_unique<UpdatesAccess>(std::move(updates), accountRef),
                            .media = std::make_shared<FakeMedia>(),
                            .dialogs = std::make_unique<FakeDialogs>(),
                            .tasks = std::make_unique<ManualTasks>(),
                            .system = std::make_unique<FakeSystem>()},
            defaults);
    }

    // The fixture's own account belongs to the model now.
    void refreshUser()
    {
        bool finished = false;
        user->refresh([&] { finished = true; });
        // The wait runs the event loop, without which no reply could arrive. On a timeout the
        // assertion leaves this helper only, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
        ScreenHarness::settle();
    }

    void checkNow()
    {
        bool finished = false;
        checker->check([&] { finished = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
        ScreenHarness::settle();
    }

    void offer(const QString& version, const QJsonArray& changes = {}, const QString& notes = {})
    {
        updateApi->offer({{"app", "kelvo"}, {"version", version}, {"notes", notes}}, changes);
        checkNow();
    }

    void withdrawOffer()
    {
        // An offer without any fields stands for no update, and the check makes the checker notice
        // the change.
        updateApi->offer({});
        checkNow();
    }

    void waitForKind(UpdateState::Kind kind)
    {
        // The message prints the state the checker was stuck in when the wait ran out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return checker->state().kind == kind; }))
            << testing::PrintToString(checker->state());
        ScreenHarness::settle();
    }

    // A download that stays a quarter of the way until released.
    void startHeldDownload()
    {
        updateApi->setInstaller(Installer{.body = QByteArray(4096, 'x'), .holdAfter = 1024});
        checker->startDownload();
        // Waiting for the downloading state alone could end before any data has come. A fraction
        // above 0 shows that bytes arrived, and the hold keeps it at 1024 / 4096 = 0.25 or less.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return checker->state().kind == UpdateState::Kind::downloading && checker->state().fraction > 0;
        }));
        ScreenHarness::settle();
    }

    void download()
    {
        updateApi->setInstaller(Installer{.body = QByteArray("installer")});
        checker->startDownload();
        waitForKind(UpdateState::Kind::downloaded);
    }

    void failDownload()
    {
        // With no installer to serve, the download has to end in the failed state.
        updateApi->setInstaller(std::nullopt);
        checker->startDownload();
        waitForKind(UpdateState::Kind::failed);
    }

    static QJsonObject record(const QString& version, const QStringList& added = {}, const QStringList& fixed = {})
    {
        // Both lists are written even when empty, as empty arrays, so the keys are present in each
        // record.
        return {{"version", version}, {"added", QJsonArray::fromStringList(added)},
                {"fixed", QJsonArray::fromStringList(fixed)}};
    }

    // These three point into the model and are valid only as long as it lives.
    FakeEngine* engine = nullptr;
    Updates* checker = nullptr;
    Account* user = nullptr;
    std::unique_ptr<AppModel> model;
};

// Every text a widget shows, in reading order of its children.
inline QStringList shownTexts(const QWidget& widget)
{
    QStringList texts;
    // The search goes down through all descendants in the order of the object tree, not by
    // position on the screen.
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        // Visibility is asked relative to the widget, so labels count even if the widget itself
        // has not been shown, while those in a hidden part of it are left out.
        if (label->isVisibleTo(&widget) && !label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}
