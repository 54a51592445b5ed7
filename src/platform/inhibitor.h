#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QString>

#include <optional>

// Keeps the machine from sleeping and its display from blanking for as
// long as it lives. May be made and destroyed on any thread. Without a bus,
// or when a service refuses, it holds what it could get and never fails.
//
// The display is kept on through org.freedesktop.ScreenSaver on the session
// bus, the machine awake through logind's sleep and idle lock on the system
// bus. Each request waits a short while at most, so a stuck service cannot
// hold up the caller for long.
class Inhibitor {
public:
    Inhibitor(const QString& application, const QString& reason);  // e.g. ("Kelvo", "Transcribing a video in real time")
    // For tests: the buses to ask (session bus for the screen saver, system bus for logind).
    Inhibitor(const QString& application, const QString& reason, const QDBusConnection& session,
              const QDBusConnection& system);
    ~Inhibitor();

    Inhibitor(const Inhibitor&) = delete;
    Inhibitor& operator=(const Inhibitor&) = delete;

    bool holdsScreenSaver() const;  // got a cookie from org.freedesktop.ScreenSaver.Inhibit
    bool holdsSleep() const;        // got a file descriptor from logind's Inhibit

private:
    struct ScreenSaverHold {
        QString path;  // the object that gave the cookie takes it back
        uint cookie;
    };

    QDBusConnection session_;
    std::optional<ScreenSaverHold> screenSaver_;
    // logind keeps the lock until every copy of this descriptor is closed.
    QDBusUnixFileDescriptor sleepLock_;
};
