// Runs the tests of one process in a home of their own, so that settings,
// sidecars and logs never touch the developer's files nor leak between tests.
// Built three times: test processes that draw text or pictures need a
// QGuiApplication (KELVO_TEST_GUI), those that show widgets a QApplication
// (KELVO_TEST_WIDGETS), the others a QCoreApplication.

#include <QDir>
#include <QTemporaryDir>

#if defined(KELVO_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#define KELVO_TEST_GUI
#elif defined(KELVO_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kelvo-test-XXXXXX"));
    if (!home.isValid())
        return 1;
    const QString root = home.path();
    const auto setFolder = [&](const char* variable, const QString& below) {
        const QString path = root + u'/' + below;
        QDir().mkpath(path);
        qputenv(variable, path.toLocal8Bit());
    };
    setFolder("HOME", QStringLiteral("home"));
    setFolder("XDG_CONFIG_HOME", QStringLiteral("config"));
    setFolder("XDG_DATA_HOME", QStringLiteral("data"));
    setFolder("XDG_CACHE_HOME", QStringLiteral("cache"));
    setFolder("XDG_STATE_HOME", QStringLiteral("state"));

#ifdef KELVO_TEST_GUI
    // Test pictures are drawn without a display, also when ctest is run by hand.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
