#include "platform/inhibitor.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(awakeLog, "kelvo.awake", QtWarningMsg)

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
// Desktops export the screen saver at one of these paths, some at only one.
const QString screenSaverPaths[] = {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")};

const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");
const QString loginManager = QStringLiteral("org.freedesktop.login1.Manager");

// Long enough for a busy service, short enough that a stuck one only delays
// the start of a run a little.
constexpr int callTimeoutMs = 2000;

QDBusMessage ask(const QDBusConnection& bus, const QDBusMessage& call)
{
    const QDBusMessage reply = bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qCDebug(awakeLog) << call.service() << call.path() << call.member() << "refused:" << reply.errorName()
                          << reply.errorMessage();
    return reply;
}

// Whether the service answered but has nothing at that path: worth asking
// at the other one.
bool isMissingObject(const QDBusMessage& reply)
{
    const QString error = reply.errorName();
    return error == QDBusError::errorString(QDBusError::UnknownObject)
        || error == QDBusError::errorString(QDBusError::UnknownMethod)
        || error == QDBusError::errorString(QDBusError::UnknownInterface);
}

}  // namespace

Inhibitor::Inhibitor(const QString& application, const QString& reason)
    : Inhibitor(application, reason, QDBusConnection::sessionBus(), QDBusConnection::systemBus())
{
}

Inhibitor::Inhibitor(const QString& application, const QString& reason, const QDBusConnection& session,
                     const QDBusConnection& system)
    : session_(session)
{
    if (session.isConnected()) {
        for (const QString& path : screenSaverPaths) {
            QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, path, screenSaverService,
                                                               QStringLiteral("Inhibit"));
            call << application << reason;
            const QDBusMessage reply = ask(session, call);
            if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1) {
                screenSaver_ = ScreenSaverHold{path, reply.arguments().constFirst().toUInt()};
                break;
            }
            if (!isMissingObject(reply))
                break;
        }
    }
    if (system.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(loginService, loginPath, loginManager, QStringLiteral("Inhibit"));
        call << QStringLiteral("sleep:idle") << application << reason << QStringLiteral("block");
        const QDBusMessage reply = ask(system, call);
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
            sleepLock_ = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
    }
}

Inhibitor::~Inhibitor()
{
    if (screenSaver_) {
        QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaver_->path, screenSaverService,
                                                           QStringLiteral("UnInhibit"));
        call << screenSaver_->cookie;
        // Not waited for: the end of a run must not hang on a stuck service,
        // which in any case lets go of a client that leaves the bus.
        session_.send(call);
    }
    // The sleep lock is released when sleepLock_ closes its descriptor.
}

bool Inhibitor::holdsScreenSaver() const
{
    return screenSaver_.has_value();
}

bool Inhibitor::holdsSleep() const
{
    return sleepLock_.isValid();
}
