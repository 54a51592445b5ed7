#pragma once

#include "transcribe/model_ports.h"

#include <QObject>
#include <QPointer>

#include <functional>

// Runs `work` through `tasks` off the main thread; the continuation it
// returns runs on the main thread only while `owner` still lives.
inline void runOffMain(ModelTasks& tasks, QObject* owner, std::function<ModelTasks::Continuation()> work)
{
    tasks.offMain([owner = QPointer(owner), work = std::move(work)]() -> ModelTasks::Continuation {
        return [owner, continuation = work()] {
            if (owner)
                continuation();
        };
    });
}
