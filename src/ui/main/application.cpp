/*
 * Builds the program's long-lived objects, joins them through references and callbacks, and ends
 * the process. The two models come first, then the window and view over them, then the quit flow,
 * which reaches into all of these. Paths from the command line and from another copy meet in
 * openFiles. A quit that QuitFlow lets through comes back by its terminate port.
 */
#include "ui/main/application.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "editor/standard_editor_ports.h"
#include "media/running_conversions.h"
#include "platform/service_config.h"
#include "platform/user_defaults.h"
#include "service/account.h"
#include "service/token_store.h"
#include "service/updates.h"
#include "transcribe/app_model.h"
#include "transcribe/sign_engine.h"
#include "transcribe/standard_model_ports.h"
#include "ui/editor/editor_view.h"
#include "ui/kit/desktop_dialogs.h"
#include "ui/kit/dialog_boxes.h"
#include "ui/main/open_files.h"
#include "ui/main/main_view.h"
#include "ui/main/main_window.h"
#include "ui/main/quit_flow.h"
#include "ui/main/single_copy.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

AppModel::Ports standardPorts(UserDefaults& defaults, std::unique_ptr<AppDialogs> dialogs)
{
    const ServiceConfig& config = ServiceConfig::current();
    auto account = std::make_unique<Account>(config, TokenStore::inKeychain(config.keychainService), defaults);
    // Taken before the pointer is moved away. The move leaves the object where it is on the heap,
    // so the updates port can refer to the same account that the account port receives.
    Account& accountRef = *account;
    auto accountAccess = std::make_unique<AccountAccess>(std::move(account));
    return {.engine = std::make_unique<SignEngineControl>(SignEngine::create()),
            .account = std::move(accountAccess),
            .updates = std::make_unique<UpdatesAccess>(std::make_unique<Updates>(defaults), accountRef),
            .media = std::make_shared<FFmpegVideoMedia>(),
            .dialogs = std::move(dialogs),
            .tasks = std::make_unique<PooledModelTasks>(),
            .system = std::make_unique<DesktopModelSystem>()};
}

}  // namespace

Application::Application(SingleCopy& singleCopy, UserDefaults& defaults)
    : singleCopy_(singleCopy)
{
    auto modelDialogs = std::make_unique<DesktopDialogs>();
    // The model takes ownership in the next step, so a plain pointer is kept: the dialogs are made
    // before the window they belong to and get it only through setWindow below.
    modelDialogs_ = modelDialogs.get();
    model_ = std::make_unique<AppModel>(standardPorts(defaults, std::move(modelDialogs)), defaults);
    auto editorDialogs = std::make_unique<DesktopDialogs>();
    editorDialogs_ = editorDialogs.get();
    editor_ = std::make_unique<EditorModel>(standardEditorPorts({.dialogs = std::move(editorDialogs)}),
                                            StyleStore::shared());

    window_ = std::make_unique<MainWindow>(*model_, notifications_);
    modelDialogs_->setWindow(window_.get());
    editorDialogs_->setWindow(window_.get());
    // Made after the window because it uses the window's undo stack. The quit flow keeps this
    // pointer in a callback, so the view must live as long as a quit can be asked for.
    auto* view = new MainView({.model = *model_,
                               .account = *model_->account(),
                               .editor = *editor_,
                               .styles = StyleStore::shared(),
                               .undoStack = window_->undoStack(),
                               .defaults = defaults,
                               .notifications = notifications_});
    quit_ = std::make_unique<QuitFlow>(
        *model_, editor_->videoExport(),
        QuitFlow::Ports{
            .finishEditing = [this] { editor_->wordTiming().finishTapAlong(); },
            .captionChanges = [view] { return view->editorView()->hasUnsavedChanges(); },
            .ask =
                [this](const QString& message, const QString& informative, QuitFlow::Ports::Default preferred) {
                    // The question may be set off by another copy of the program while this window
                    // lies behind others, so the window comes forward first.
                    window_->raise();
                    window_->activateWindow();
                    // The position of Cancel in the button list below. Only 0, Quit, counts as a
                    // yes; every other result keeps the program running.
                    const int cancel = 1;
                    return DialogBoxes::choose(window_.get(), message, informative,
                                               {QStringLiteral("Quit"), QStringLiteral("Cancel")},
                                               preferred == QuitFlow::Ports::Default::cancel ? cancel : 0)
                           == 0;
                },
            .terminate = [this] { terminate(); }});
    window_->setUp(view, *quit_);

    // The answer is passed along as a callback, not returned, because the quit flow may first have
    // to wait for the user.
    singleCopy_.onQuit = [this](std::function<void(bool)> answer) { quit_->requestFromPeer(std::move(answer)); };
    singleCopy_.onActivate = [this](const QStringList& paths) {
        window_->raise();
        window_->activateWindow();
        openFiles(paths);
    };
}

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them. Members go in reverse order of declaration, so the quit flow and the
// window are gone before the models they refer to.
Application::~Application() = default;

// The files are copied into the queued call, since it runs from the event loop and the launch
// arguments are only borrowed. A video named in openVideo is therefore opened before those files
// are routed.
void Application::start(const LaunchArguments& launch)
{
    window_->show();
    window_->raise();
    window_->activateWindow();
    model_->wireUp();
    // The source is asked for at each save, so the model hears of the video being edited at that
    // moment.
    editor_->onSaved = [this] { model_->captionsSaved(editor_->sourceURL()); };
    if (launch.openVideo)
        model_->openVideo(*launch.openVideo);
    // Once the window listens for the editor's requests.
    QTimer::singleShot(0, this, [this, files = launch.files] { openFiles(files); });
}

void Application::openFiles(const QStringList& paths)
{
    ::openFiles(*model_, notifications_, paths);
}

// The process ends here, without waiting for threads that may still run
// (a run's last text, a stuck engine): the engine goes with it. A video
// conversion is ended first, so that it leaves no work file in the cache.
void Application::terminate()
{
    stopConversions();
    // _exit runs no destructors or exit handlers and flushes no stdio buffers, so the release and
    // the flush have to be done by hand before it.
    singleCopy_.release();
    std::fflush(nullptr);
    _exit(0);
}
