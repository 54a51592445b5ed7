// Runs the tests of one process in a home of their own, so that settings,
// sidecars and logs never touch the developer's files nor leak between tests.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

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

    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
