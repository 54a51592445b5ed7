#pragma once

// What the editor's benchmarks share: an editor without panels or alerts, and
// a main that keeps the log, the settings and the sidecars in a home of the
// benchmark's own.

#include "editor/editor_dialogs.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Confirms every question and cancels every panel.
struct NoDialogs final : EditorDialogs {
    std::optional<QString> chooseVideo(const QString&, const QString&) override { return std::nullopt; }
    bool confirm(const QString&, const QString&, const QString&) override { return true; }
    std::optional<QString> chooseSaveFile(const QString&, const std::optional<QString>&, const QString&) override
    {
        return std::nullopt;
    }
    bool askReplace(const CaptionFile::ReplaceQuestion&) override { return false; }
    QStringList openFiles(const OpenPanel&) override { return {}; }
    std::optional<int> choose(const Alert&) override { return std::nullopt; }
};

// The body of a benchmark program's main.
inline int runBenchmarksAtHome(int argc, char** argv)
{
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, home.path().toLocal8Bit());
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

