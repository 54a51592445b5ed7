// kelvo-service: the stand-in recognition and account service on its own,
// for development and for running the application against it.

#include "service/account_api.h"
#include "service/motion_recogniser.h"
#include "service/stand_in_service.h"
#include "service/update_api.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace {

// The switch has no default, so a compiler can warn when a new kind has no name here.
const char* kindName(ServiceEvent::Kind kind)
{
    switch (kind) {
    case ServiceEvent::Kind::handshake: return "handshake";
    case ServiceEvent::Kind::refused: return "refused";
    case ServiceEvent::Kind::hello: return "hello";
    case ServiceEvent::Kind::command: return "command";
    case ServiceEvent::Kind::message: return "message";
    case ServiceEvent::Kind::movement: return "movement";
    case ServiceEvent::Kind::ping: return "ping";
    case ServiceEvent::Kind::pong: return "pong";
    case ServiceEvent::Kind::closed: return "closed";
    case ServiceEvent::Kind::dropped: return "dropped";
    case ServiceEvent::Kind::request: return "request";
    }
    return "";
}

// One line per event; movement records are summed up by their size.
void print(const ServiceEvent& event)
{
    // Movement data is binary, and %s would stop at its first zero byte, so its size is printed
    // instead.
    const QByteArray data = event.kind == ServiceEvent::Kind::movement
        ? QByteArray::number(event.data.size()) + " bytes" : event.data;
    // The code is added only when it is not 0. A close with code 1000 on connection 2 at 1500 ms
    // prints "1500 ms #2 closed  1000", with two spaces because its data is empty.
    std::printf("%lld ms #%d %s %s%s\n", static_cast<long long>(event.at.count()), event.connection,
                kindName(event.kind), data.constData(),
                event.code ? (" " + QByteArray::number(event.code)).constData() : "");
    // Output to a pipe or a file is buffered in blocks; the flush lets a reader see each event as
    // it happens.
    std::fflush(stdout);
}

// Gives nothing when the file cannot be opened, is not a JSON array or holds a single bad entry,
// so a script is taken whole or not at all. An empty array is a valid script without steps.
std::optional<QList<ScriptStep>> readScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray())
        return std::nullopt;
    QList<ScriptStep> steps;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject step = value.toObject();
        // An entry that is not an object turns into an empty one above, so a bare number or string
        // in the array is refused here too.
        if (!step.value(u"on").isString() || !step.value(u"send").isObject())
            return std::nullopt;
        steps.append({step.value(u"on").toString(), step.value(u"send").toObject()});
    }
    return steps;
}

}  // namespace

// Reads the options, fills the service and listens last, so that accounts, tokens and script are
// in place before the first client arrives. Returns 2 for a bad port, account or script, and 1
// when listening fails.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvo-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in recognition and account service on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption token(QStringLiteral("token"), QStringLiteral("A token to accept (repeatable)."),
                                   QStringLiteral("token"));
    const QCommandLineOption forbidden(QStringLiteral("forbidden-token"),
                                       QStringLiteral("A token to refuse with 403 (repeatable)."),
                                       QStringLiteral("token"));
    const QCommandLineOption script(QStringLiteral("script"),
                                    QStringLiteral("JSON array of {\"on\": event, \"send\": message} replies."),
                                    QStringLiteral("file"));
    const QCommandLineOption account(QStringLiteral("account"),
                                     QStringLiteral("An approved account, as name:password (repeatable)."),
                                     QStringLiteral("name:password"));
    const QCommandLineOption offer(QStringLiteral("offer"),
                                   QStringLiteral("Offer this version as an update, with a slow download."),
                                   QStringLiteral("version"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Print every event."));
    const QCommandLineOption testControls(
        QStringLiteral("test-controls"),
        QStringLiteral("Serve the test controls below /test/ and log every account request, passwords included. "
                       "Anyone on this computer can use them: for tests only."));
    parser.addOptions({port, token, forbidden, script, account, offer, log, testControls});
    // Ends the program by itself for --help and for unknown options, so the code below meets only
    // options it knows.
    parser.process(application);

    bool isPort = false;
    const uint portNumber = parser.value(port).toUInt(&isPort);
    // The range is checked because the port is cast to 16 bits further down, where 70000 would
    // silently become 4464.
    if (!isPort || portNumber > 65535) {
        std::fprintf(stderr, "kelvo-service: the port must be a number from 0 to 65535.\n");
        return 2;
    }

    StandInService service;
    auto* accounts = new AccountApi(
        service, parser.isSet(testControls) ? AccountApi::Controls::forTests : AccountApi::Controls::none);
    for (const QString& given : parser.values(account)) {
        // The split is at the first colon, so a password may hold colons itself: "demo:a:b" is the
        // user "demo" with the password "a:b". An empty name is refused, while "demo:" gives an
        // empty password.
        const qsizetype colon = given.indexOf(u':');
        if (colon <= 0) {
            std::fprintf(stderr, "kelvo-service: an account is given as name:password.\n");
            return 2;
        }
        // The approval keeps its default, approved, and the terms are marked as accepted in the
        // version the store holds at this point. A later setTerms() would not update the account.
        accounts->store().put({.userName = given.left(colon),
                               .password = given.mid(colon + 1),
                               .agreedTerms = accounts->store().termsVersion()});
    }
    if (parser.isSet(offer)) {
        // Slow enough to watch the progress: 8 MiB over about three seconds.
        Installer installer;
        // 8 MiB in pieces of 64 KiB makes 128 pieces with 127 pauses between them; at 25 ms each
        // that is about 3.2 seconds.
        installer.body = QByteArray(8 * 1024 * 1024, 'k');
        installer.pieceSize = 64 * 1024;
        installer.pieceDelay = std::chrono::milliseconds(25);
        auto* updates = new UpdateApi(service, *accounts);
        updates->setInstaller(installer);
        updates->offerVersion(parser.value(offer), QStringLiteral("A newer stand-in release."));
    }
    // The factory makes a new recogniser on each call, because one holds the words and counts of a
    // single connection and cannot be shared.
    service.setRecogniserFactory([] { return std::make_unique<MotionRecogniser>(); });
    for (const QString& accepted : parser.values(token))
        service.acceptToken(accepted);
    for (const QString& refused : parser.values(forbidden))
        service.forbidToken(refused);
    if (parser.isSet(script)) {
        const std::optional<QList<ScriptStep>> steps = readScript(parser.value(script));
        if (!steps) {
            std::fprintf(stderr, "kelvo-service: the script is not a list of replies.\n");
            return 2;
        }
        service.setScript(*steps);
    }
    // Connected before listening starts, so that the first client's events are printed as well.
    if (parser.isSet(log))
        QObject::connect(&service, &StandInService::logged, &service, &print);

    if (!service.listen(quint16(portNumber))) {
        std::fprintf(stderr, "kelvo-service: port %u is not free.\n", portNumber);
        return 1;
    }
    // With port 0 the number is chosen only when listening starts, so the address can be printed
    // no earlier than this.
    std::printf("%s\n", service.baseUrl().toString().toUtf8().constData());
    std::fflush(stdout);
    return application.exec();
}
