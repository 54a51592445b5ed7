#pragma once

#include <QCoreApplication>
#include <QPointer>

#include <functional>
#include <type_traits>

// Runs `task` with the model on the main thread, from any thread, unless the
// model is gone by then.
template <typename Model>
void postToMain(const QPointer<Model>& model, std::type_identity_t<std::function<void(Model&)>> task)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [model, task = std::move(task)] {
            if (model)
                task(*model);
        },
        Qt::QueuedConnection);
}
