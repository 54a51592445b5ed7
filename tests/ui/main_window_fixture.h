/*
 * Builds the complete main window for a test and keeps handles to the parts a test steers. The
 * constructor stores the settings, makes the account and the fakes, moves them into the two
 * models, refreshes the account, and only then creates the window, the view and the quit flow and
 * shows them. Tests act through the raw pointers and helper methods, and read the effects from the
 * view or from the recorded quit questions and terminations.
 */
#pragma once

#include "captions/style_store.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_model.h"
#include "editor/standard_editor_ports.h"
#include "platform/user_defaults.h"
#include "service/account.h"
#include "service/token_store.h"
#include "service/updates.h"
#include "transcribe/app_model.h"
#include "transcribe/app_model_fakes.h"
#include "transcribe/standard_model_ports.h"
#include "ui/editor/editor_view.h"
#include "ui/main/app_notifications.h"
#include "ui/main/main_view.h"
#include "ui/main/main_window.h"
#include "ui/main/overlay_layer.h"
#include "ui/main/quit_flow.h"

#include "editor_panels.h"
#include "screen_harness.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The main window over a transcription model with fake engine, media and
// dialogs, a real account whose service never answers (so a stored token
// counts as signed in, and none as signed out), and an editor model; the
// quit question and the end of the process are recorded. The editor reads
// and plays videos through `editorPorts` when given.
class MainWindowTest : public testing::Test {
protected:
    // `realUpdates`: an update checker of its own (over the account) in place
    // of the stand-in, so that the window has its settings and update prompt.
    explicit MainWindowTest(bool welcomed = true, std::optional<QString> token = std::nullopt,
                            bool realUpdates = false,
                            std::optional<EditorModel::Ports> editorPorts = std::nullopt)
    {
        // Stored before anything that shares `defaults` is built.
        defaults.setValue(QStringLiteral("welcomed"), welcomed);
        auto realAccount = std::make_unique<Account>(
            ServiceConfig{.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:1/"))}, TokenStore::inMemory(token),
            defaults);
        // The raw pointer is taken while the account is still held here; ownership then passes
        // through AccountAccess into the model, so `account` is valid only as long as `model`
        // lives.
        account = realAccount.get();
        std::unique_ptr<ModelUpdates> updates = std::make_unique<FakeUpdates>();
        if (realUpdates)
            updates = std::make_unique<UpdatesAccess>(std::make_unique<Updates>(defaults), *account);
        auto e = std::make_unique<FakeEngine>();
        auto d = std::make_unique<FakeDialogs>();
        auto t = std::make_unique<ManualTasks>();
        // The same pattern for the fakes: the pointers are kept before the Ports below take the
        // objects over.
        engine = e.get();
        dialogs = d.get();
        tasks = t.get();
        model = std::make_unique<AppModel>(
            AppModel::Ports{.engine = std::move(e),
                            .account = std::make_unique<AccountAccess>(std::move(realAccount)),
                            .updates = std::move(updates),
                            .media = media,
                            .dialogs = std::move(d),
                            .tasks = std::move(t),
                            .system = std::make_unique<FakeSystem>()},
            defaults);
        auto ed = std::make_unique<EditorPanels>();
        editorPanels = ed.get();
        // Given ports are moved from, so the caller's are used up. Without them the editor shares
        // the model's media but gets a task queue of its own, which `tasks->settle()` does not
        // run.
        EditorModel::Ports ports = standardEditorPorts(
            editorPorts ? std::move(*editorPorts)
                        : EditorModel::Ports{.media = media, .tasks = std::make_unique<ManualTasks>()});
        // Set after the standard ports are filled in, so that the recorded panels are the dialogs
        // that count.
        ports.dialogs = std::move(ed);
        editor = std::make_unique<EditorModel>(std::move(ports), styles);
        // The sign-in state is settled before the window exists, so the first thing it shows
        // already fits the token.
        refreshAccount();

        // Created before the view, which needs the window's undo stack; `setUp` joins the two once
        // the quit flow exists.
        window = std::make_unique<MainWindow>(*model, notifications);
        view = new MainView({.model = *model,
                             .account = *account,
                             .editor = *editor,
                             .styles = styles,
                             .undoStack = window->undoStack(),
                             .defaults = defaults,
                             .notifications = notifications});
        quit = std::make_unique<QuitFlow>(
            *model, editor->videoExport(),
            QuitFlow::Ports{.finishEditing = [this] { editor->wordTiming().finishTapAlong(); },
                            .captionChanges = [this] { return view->editorView()->hasUnsavedChanges(); },
                            .ask =
                                [this](const QString& message, const QString&, QuitFlow::Ports::Default preferred) {
                                    // Records the question and its preferred answer, then replies
                                    // with `answer` at once, so no dialog blocks the test.
                                    asked << message;
                                    preferredAnswers << preferred;
                                    return answer;
                                },
                            .terminate = [this] { ++terminations; }});
        window->setUp(view, *quit);
        window->resize(1180, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
        ScreenHarness::settle();
    }

    void refreshAccount()
    {
        bool done = false;
        // The result comes through a callback, so the event loop is kept running until it arrives,
        // for at most 30 seconds.
        account->refresh([&] { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30'000));
        ScreenHarness::settle();
    }

    // Saving the token is followed by a refresh, which waits until the account has taken it into
    // its state.
    void signIn()
    {
        account->saveToken(QStringLiteral("token"));
        refreshAccount();
    }

    void trigger(const QString& item)
    {
        QAction* action = window->action(item);
        // An unknown item ends only this helper, with a failure recorded; the calling test goes
        // on.
        ASSERT_NE(action, nullptr) << item.toStdString();
        action->trigger();
        ScreenHarness::settle();
    }

    // A finished run with text, not saved.
    void transcribeSomething()
    {
        // The run passes through running before it finishes, and the text arrives in between, as
        // in a real run.
        model->setRun(RunState::running);
        model->receiveText(QStringLiteral("Hello there. And"), QStringLiteral("Hello there."));
        model->setRun(RunState::finished);
        ScreenHarness::settle();
    }

    // Declared first because the settings file lies in it, and so removed last. Each test gets a
    // new folder and therefore starts without settings from an earlier one.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    StyleStore styles{defaults};
    // This pointer and the four below own nothing; the models do.
    Account* account = nullptr;
    FakeEngine* engine = nullptr;
    FakeDialogs* dialogs = nullptr;
    EditorPanels* editorPanels = nullptr;
    ManualTasks* tasks = nullptr;
    // Shared, so a video registered here is known to the model and, unless a test gives its own
    // ports, to the editor too.
    std::shared_ptr<FakeMedia> media = std::make_shared<FakeMedia>();
    // The order from here on matters: members are destroyed from the bottom up, so the quit flow
    // and the window go before the notifications and models they refer to.
    std::unique_ptr<AppModel> model;
    std::unique_ptr<EditorModel> editor;
    AppNotifications notifications;
    std::unique_ptr<MainWindow> window;
    MainView* view = nullptr;
    std::unique_ptr<QuitFlow> quit;
    QStringList asked;
    QList<QuitFlow::Ports::Default> preferredAnswers;  // of each question asked
    // The reply to every quit question; a test sets it to false before quitting to play a user who
    // declines.
    bool answer = true;
    int terminations = 0;
};
