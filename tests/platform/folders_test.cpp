/*
 * Checks where the application's data, cache, state and configuration folders lie, by setting the
 * XDG variables and comparing the paths that Folders returns. Each path is a base folder with
 * Kelvo below it. A base that is empty or relative counts as unset and gives way to the usual
 * place below the home folder.
 */
#include "platform/folders.h"

#include "support/scoped_variable.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(Folders, FollowTheXdgVariables)
{
    // The trailing slash must not be doubled: the result is /tmp/kelvo-data/Kelvo.
    const ScopedVariable data("XDG_DATA_HOME", "/tmp/kelvo-data/");
    const ScopedVariable cache("XDG_CACHE_HOME", "/tmp/kelvo-cache");
    const ScopedVariable state("XDG_STATE_HOME", "/tmp/kelvo-state");
    const ScopedVariable config("XDG_CONFIG_HOME", "/tmp/kelvo-config");
    EXPECT_EQ(Folders::appData(), QStringLiteral("/tmp/kelvo-data/Kelvo"));
    EXPECT_EQ(Folders::appCache(), QStringLiteral("/tmp/kelvo-cache/Kelvo"));
    EXPECT_EQ(Folders::appState(), QStringLiteral("/tmp/kelvo-state/Kelvo"));
    EXPECT_EQ(Folders::appConfig(), QStringLiteral("/tmp/kelvo-config/Kelvo"));
}

TEST(Folders, FallBackBelowHomeForEmptyOrRelativeVariables)
{
    const QString home = QDir::homePath();
    const ScopedVariable data("XDG_DATA_HOME", "");
    // A relative value is ignored, not resolved against the working directory.
    const ScopedVariable cache("XDG_CACHE_HOME", "relative/cache");
    const ScopedVariable state("XDG_STATE_HOME", "");
    const ScopedVariable config("XDG_CONFIG_HOME", "");
    EXPECT_EQ(Folders::appData(), home + QStringLiteral("/.local/share/Kelvo"));
    EXPECT_EQ(Folders::appCache(), home + QStringLiteral("/.cache/Kelvo"));
    EXPECT_EQ(Folders::appState(), home + QStringLiteral("/.local/state/Kelvo"));
    EXPECT_EQ(Folders::appConfig(), home + QStringLiteral("/.config/Kelvo"));
}

}  // namespace
