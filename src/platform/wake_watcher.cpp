#include "platform/wake_watcher.h"

WakeWatcher::WakeWatcher(QObject* parent)
    : WakeWatcher(QDBusConnection::systemBus(), parent)
{
}

WakeWatcher::WakeWatcher(const QDBusConnection& system, QObject* parent)
    : QObject(parent)
{
    if (!system.isConnected())
        return;
    // Tied to logind's name, so another client of the bus cannot pose as it.
    QDBusConnection bus = system;
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                SLOT(prepareForSleep(bool)));
}

void WakeWatcher::prepareForSleep(bool goingToSleep)
{
    if (!goingToSleep)
        emit woke();
}
