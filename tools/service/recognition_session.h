#pragma once

#include "service/recogniser.h"
#include "service/service_event.h"
#include "service/websocket_frames.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QTcpSocket;
class StandInService;

// One accepted WebSocket connection of the stand-in service: the hello
// first, then commands and movement records; it answers pings unless the
// service says otherwise, and sends text, signing, connection and denied
// messages.
class RecognitionSession : public QObject {
    Q_OBJECT
public:
    RecognitionSession(StandInService& service, QTcpSocket* socket, int number,
                       std::unique_ptr<Recogniser> recogniser);
    ~RecognitionSession() override;

    int number() const { return number_; }
    bool active() const { return active_; }

    void sendJson(const QJsonObject& message);
    void sendText(const QByteArray& text);
    void sendBinary(const QByteArray& bytes);
    void sendPong(const QByteArray& payload);
    // Ends the connection without a closing handshake.
    void drop();

signals:
    void finished();

private:
    void readFrames();
    void handleFrame(const WebSocketFrame& frame);
    void handleMessage(quint8 opcode, const QByteArray& payload);
    void handleText(const QByteArray& text);
    void handleMovement(const QByteArray& bytes);
    void closeWith(quint16 code);
    void log(ServiceEvent::Kind kind, const QByteArray& data = {}, int code = 0);
    void end(ServiceEvent::Kind kind, int code = 0);

    StandInService& service_;
    QPointer<QTcpSocket> socket_;
    const int number_;
    std::unique_ptr<Recogniser> recogniser_;
    WebSocketFrameReader reader_;
    quint8 messageOpcode_ = 0;  // of a fragmented message in progress
    QByteArray messageParts_;
    bool greeted_ = false;
    bool active_ = false;
    bool closing_ = false;  // a close was sent
    bool ended_ = false;
};
