#include "close_link.h"
#include "platform/service_config.h"
#include "service/stand_in_service.h"
#include "transcribe/recognition_link.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTest>
#include <QWebSocket>

#include <mutex>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QString token = QStringLiteral("token-of-a-signed-in-user");

// Collects the texts a link reports on its queue.
struct TextLog {
    void connectTo(RecognitionLink& link)
    {
        // Holds a bare pointer to this log, so the log must outlive the link's last report. The
        // settled part is ignored.
        link.onText = [this](const QString& all, const QString&) {
            std::lock_guard lock(mutex);
            texts.append(all);
        };
    }
    // Returns a copy, so the test can look at it without holding the lock while new texts arrive.
    QStringList read()
    {
        std::lock_guard lock(mutex);
        return texts;
    }

    std::mutex mutex;
    QStringList texts;
};

class StandInServiceTest : public testing::Test {
protected:
    // Runs after the test body, so a service declared there is already gone. The link is still
    // null in tests that never call makeLink().
    void TearDown() override { closeLink(link); }

    void makeLink(const QUrl& url)
    {
        RecognitionLinkTiming timing = RecognitionLinkTiming{}.scaled(0.01);
        // Set after the scaling, which would shorten it too: at an hour, no keep-alive falls into
        // a test.
        timing.keepAliveTick = 1h;
        link = RecognitionLink::create(url, token, true, QStringLiteral("1.2.3"), timing);
    }

    TextLog log;  // outlives the link, which is closed before the members go
    std::shared_ptr<RecognitionLink> link;
};

TEST_F(StandInServiceTest, ScriptAnswersEventsInOrder)
{
    StandInService service;
    ASSERT_TRUE(service.listen());
    service.acceptToken(token);
    const auto text = [](const char* done) {
        return QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                           {QStringLiteral("done"), QString::fromUtf8(done)},
                           {QStringLiteral("current"), QString()}};
    };
    // One answer for each command: "start" brings "started" and "end" brings "ended".
    service.setScript({{QStringLiteral("start"), text("started")}, {QStringLiteral("end"), text("ended")}});

    makeLink(service.socketUrl());
    log.connectTo(*link);
    link->send(QStringLiteral("end"));  // dropped: not open yet
    // Active before it is started, so the link sends "start" by itself once it is open, which
    // brings the first text.
    link->setActive(true);
    link->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.read().size() == 1; }));
    // The first text proved that the link is open, so this "end" is sent. Had the earlier one been
    // kept, the list would hold one text too many.
    link->send(QStringLiteral("end"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.read().size() == 2; }));
    EXPECT_EQ(log.read(), (QStringList{"started", "ended"}));
}

// Reports each record it is given as the text in progress, and settles it at "end".
class EchoRecogniser : public Recogniser {
public:
    // Puts all it was given into the text, so a test can check the values from end to end: time
    // 2.25, flag 9 and 1040 bytes give "2.25/9/1040".
    void movement(double time, quint8 flag, QByteArrayView record) override
    {
        current_ = QStringLiteral("%1/%2/%3").arg(time).arg(flag).arg(record.size());
        onText(done_, current_);
    }
    void end() override
    {
        // Moves the text in progress to the settled one and leaves the first empty, so the whole
        // text reads the same before and after.
        done_ = std::exchange(current_, {});
        onText(done_, current_);
    }
    void clear() override {}

private:
    QString done_;
    QString current_;
};

TEST_F(StandInServiceTest, RecogniserHearsRecordsOnlyWhileStarted)
{
    StandInService service;
    ASSERT_TRUE(service.listen());
    service.acceptToken(token);
    service.setRecogniserFactory([] { return std::make_unique<EchoRecogniser>(); });
    makeLink(service.socketUrl());
    log.connectTo(*link);
    link->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.events(ServiceEvent::Kind::hello).isEmpty(); }));
    const auto sendFrame = [&](quint8 flag, double time) {
        // The frame is sent from the link's own queue. The task holds its own shared pointer,
        // which keeps the link alive until it has run.
        link->queue().async([link = link, flag, time] { link->sendFrame(QByteArray(1040, 'r'), flag, time); });
    };

    sendFrame(1, 0.5);  // before "start": logged, not recognised
    link->setActive(true);
    // Time and flag differ from those of the first record, so the texts show which of the two was
    // recognised.
    sendFrame(9, 2.25);
    link->send(QStringLiteral("end"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.read().size() == 2; }));
    EXPECT_EQ(log.read(), (QStringList{"2.25/9/1040", "2.25/9/1040"})) << "in progress, then settled";
    // Both records were logged, though only the second one led to texts.
    EXPECT_EQ(service.events(ServiceEvent::Kind::movement).size(), 2);
}

TEST_F(StandInServiceTest, HelloComesFirstAndMayArriveInPieces)
{
    StandInService service;
    ASSERT_TRUE(service.listen());
    service.acceptToken(token);
    const auto openSocket = [&](QWebSocket& socket) {
        QNetworkRequest request(service.socketUrl());
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        socket.open(request);
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    };

    QWebSocket inPieces;
    // The 29 bytes of the hello go out as eight frames of at most four bytes, which the service
    // has to join before it can read the message.
    inPieces.setOutgoingFrameSize(4);
    ASSERT_TRUE(openSocket(inPieces));
    const QString hello = QStringLiteral(R"({"cmd":"hello","app":"kelvo"})");
    inPieces.sendTextMessage(hello);
    inPieces.sendTextMessage(QStringLiteral(R"({"cmd": "start"})"));
    // The command counts only after a valid hello, so its arrival shows that the pieces were
    // joined and the two messages kept apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.events(ServiceEvent::Kind::command).size() == 1; }));
    EXPECT_EQ(service.events(ServiceEvent::Kind::hello).first().data, hello.toUtf8());

    QWebSocket commandFirst;
    ASSERT_TRUE(openSocket(commandFirst));
    commandFirst.sendTextMessage(QStringLiteral(R"({"cmd": "start"})"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return commandFirst.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(commandFirst.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    // Still the one command of the first socket: the refused one was not logged.
    EXPECT_EQ(service.events(ServiceEvent::Kind::command).size(), 1);
}

TEST_F(StandInServiceTest, HttpRequestsReachTheirRoutes)
{
    StandInService service;
    ASSERT_TRUE(service.listen());
    service.route("GET", QStringLiteral("account"), [](const HttpRequest& request) {
        // Sends a query value back, which shows that the handler gets the query as well as the
        // path.
        return HttpResponse::json(200, {{QStringLiteral("username"), request.query.queryItemValue(u"app"_qs)}});
    });
    const ServiceConfig config{.baseUrl = service.baseUrl()};
    QNetworkAccessManager network;
    const auto get = [&](const QUrl& url) {
        QNetworkReply* reply = network.get(QNetworkRequest(url));
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }));
        // Deletion waits for the event loop, so the reply can still be read in the next line.
        reply->deleteLater();
        return std::pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
    };

    QUrl account = config.endpointUrl(u"account");
    account.setQuery(QStringLiteral("version=1.2.3&app=kelvo"));
    EXPECT_EQ(get(account), std::pair(200, QByteArray(R"({"username":"kelvo"})")));
    EXPECT_EQ(get(config.endpointUrl(u"unknown")).first, 404);
    EXPECT_EQ(get(config.endpointUrl(u"ws")).first, 400) << "the socket path wants a WebSocket handshake";
}

TEST_F(StandInServiceTest, RunsOnItsOwn)
{
    QProcess process;
    // Port 0 lets the system pick a free port, so the address has to be read from the first line
    // the service prints.
    process.start(QStringLiteral(KELVO_SERVICE_PATH),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--token"), token,
                   QStringLiteral("--log")});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return process.canReadLine(); }));
    const QUrl base(QString::fromUtf8(process.readLine().trimmed()));
    ASSERT_TRUE(base.isValid());
    EXPECT_EQ(base.host(), QStringLiteral("127.0.0.1"));
    EXPECT_NE(base.port(), 0);

    makeLink(ServiceConfig{.baseUrl = base}.socketUrl());
    link->start();
    QByteArray output;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Reading takes the output away from the process, so the pieces are gathered here; the
        // searched word may arrive split over two reads.
        output += process.readAllStandardOutput();
        return output.contains(" hello ");
    })) << output.constData();
    // The hello follows the handshake that carried the token, so a logged token would be in the
    // output by now.
    EXPECT_FALSE(output.contains(token.toUtf8())) << "the token is never logged";
    // Nothing tells the service to end by itself. The wait keeps the process object from being
    // destroyed while the program still runs.
    process.kill();
    process.waitForFinished();
}

}  // namespace
