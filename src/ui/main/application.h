#pragma once

#include "ui/main/app_notifications.h"
#include "ui/main/launch_arguments.h"

#include <QObject>
#include <QStringList>

#include <memory>

class AppModel;
class DesktopDialogs;
class DesktopDialogs;
class EditorModel;
class MainWindow;
class QuitFlow;
class SingleCopy;
class UserDefaults;

// The running program: the one transcription model and the one editor
// model, made first, then the main window over them; the files it is
// handed, and the one way it ends.
class Application : public QObject {
    Q_OBJECT

public:
    Application(SingleCopy& singleCopy, UserDefaults& defaults);
    ~Application() override;

    // Shows the window, starts the models, opens the `--open` video and
    // routes the files of the command line once the window listens.
    void start(const LaunchArguments& launch);
    // Files opened from the system or handed over by another copy.
    void openFiles(const QStringList& paths);

    AppModel& model() const { return *model_; }
    EditorModel& editor() const { return *editor_; }
    MainWindow& window() const { return *window_; }

private:
    void terminate();

    SingleCopy& singleCopy_;
    AppNotifications notifications_;
    DesktopDialogs* modelDialogs_ = nullptr;
    DesktopDialogs* editorDialogs_ = nullptr;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<EditorModel> editor_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QuitFlow> quit_;
};
