#pragma once

// The body of a screen benchmark's main: an offscreen application with the
// program's look, and the settings, data, cache and state folders in a home
// of the benchmark's own.

#include "own_home.h"

#include "ui/kit/app_look.h"

#include <QApplication>

#include <benchmark/benchmark.h>

inline int runScreenBenchmarksAtHome(int argc, char** argv)
{
    QTemporaryDir home;
    useOwnHome(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    AppLook::apply(application);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
