// kelvo: the application.

#include "platform/malloc_arenas.h"
#include "platform/user_defaults.h"
#include "ui/kit/app_look.h"
#include "ui/kit/dialog_boxes.h"
#include "ui/main/app_icon.h"
#include "ui/main/app_name.h"
#include "ui/main/application.h"
#include "ui/main/launch_arguments.h"
#include "ui/main/single_copy.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QIcon>

#include <csignal>

int main(int argc, char** argv)
{
    // Read first, so that the launch time given to SingleCopy does not include Qt's own start-up.
    const qint64 launched = QDateTime::currentMSecsSinceEpoch();
    boundMallocArenas();
    // A closed pipe (the engine's input) is an error to handle, not an end.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvo"));
    QApplication::setApplicationDisplayName(appName());
    QApplication::setDesktopFileName(QStringLiteral("kelvo"));
    // Qt must not end the event loop when the last window goes, because quitting runs through the
    // quit flow.
    QApplication::setQuitOnLastWindowClosed(false);

    // Needs the QApplication above, which has taken Qt's own options out of the arguments by now.
    const LaunchArguments launch = parseLaunchArguments(QApplication::arguments(), QDir::currentPath());
    SingleCopy singleCopy(SingleCopy::runtimeFolder(), launched, SingleCopyTiming::standard());
    const bool goOn = singleCopy.claim(SingleCopy::executableDate(), launch.files);
    // Applied before the branch so that the failure dialog has the application's look too. When
    // the claim is not granted, the process ends before any Application is made.
    AppLook::apply(application);
    if (!goOn) {
        if (const std::optional<SingleCopy::Failure>& failure = singleCopy.failure())
            DialogBoxes::choose(nullptr, failure->message, failure->informative, {QStringLiteral("OK")});
        return 0;
    }

    // The installed icon, for desktops that show the window's own.
    QApplication::setWindowIcon(QIcon(appIcon(256)));
    Application kelvo(singleCopy, UserDefaults::standard());
    kelvo.start(launch);
    return application.exec();
}
