#pragma once

#include <QDBusConnection>
#include <QObject>

// Reports on the main thread when the machine has woken from sleep
// (logind's PrepareForSleep(false)). Silent without a system bus.
class WakeWatcher : public QObject {
    Q_OBJECT
public:
    explicit WakeWatcher(QObject* parent = nullptr);                        // system bus
    WakeWatcher(const QDBusConnection& system, QObject* parent = nullptr);  // for tests

signals:
    void woke();

private slots:
    void prepareForSleep(bool goingToSleep);
};
