/*
 * Serves one WebSocket connection, from the bytes on the socket to the replies. readFrames() feeds
 * the frame reader, handleFrame() deals with control frames and joins fragments, and whole
 * messages go on to handleText() or handleMovement(), which drive the recogniser and the service's
 * script. The recogniser answers through callbacks that end in sendJson(). Once end() has set
 * ended_, no more frames are read and the send methods do nothing.
 */
#include "service/recognition_session.h"

#include "service/stand_in_service.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QtEndian>

#include <bit>

namespace {

// Clients may send messages up to this size; anything larger is a fault.
constexpr quint64 maxClientPayload = 0x100000;

constexpr quint16 closeProtocolError = 1002;
constexpr quint16 closePolicyViolation = 1008;
constexpr quint16 closeNoCode = 1005;

const QStringList commandWords{QStringLiteral("start"), QStringLiteral("stop"), QStringLiteral("end"),
                               QStringLiteral("clear")};

}  // namespace

RecognitionSession::RecognitionSession(StandInService& service, QTcpSocket* socket, int number,
                                       std::unique_ptr<Recogniser> recogniser)
    : service_(service),
      socket_(socket),
      number_(number),
      recogniser_(std::move(recogniser)),
      reader_(maxClientPayload)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &RecognitionSession::readFrames);
    connect(socket, &QTcpSocket::disconnected, this, [this] { end(ServiceEvent::Kind::dropped); });
    // Frames that came right behind the handshake.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &RecognitionSession::readFrames, Qt::QueuedConnection);
    if (recogniser_) {
        // The callbacks may hold a bare this, as the session owns the recogniser and outlives it.
        recogniser_->onText = [this](const QString& done, const QString& current) {
            sendJson({{QStringLiteral("type"), QStringLiteral("text")},
                      {QStringLiteral("done"), done},
                      {QStringLiteral("current"), current}});
        };
        recogniser_->onSigning = [this](bool signing) {
            sendJson({{QStringLiteral("type"), QStringLiteral("signing")}, {QStringLiteral("value"), signing}});
        };
    }
}

RecognitionSession::~RecognitionSession()
{
    // The socket would report its end to a session already half gone.
    if (socket_)
        socket_->disconnect(this);
}

void RecognitionSession::sendJson(const QJsonObject& message)
{
    sendText(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void RecognitionSession::sendText(const QByteArray& text)
{
    if (socket_ && !ended_)
        socket_->write(webSocketFrame(WebSocketOpcode::text, text));
}

void RecognitionSession::sendBinary(const QByteArray& bytes)
{
    if (socket_ && !ended_)
        socket_->write(webSocketFrame(WebSocketOpcode::binary, bytes));
}

void RecognitionSession::sendPong(const QByteArray& payload)
{
    if (socket_ && !ended_)
        socket_->write(webSocketFrame(WebSocketOpcode::pong, payload));
}

void RecognitionSession::drop()
{
    if (ended_ || !socket_)
        return;
    // Ending first means that the disconnected signal from abort() finds ended_ set and logs
    // nothing more.
    end(ServiceEvent::Kind::dropped);
    socket_->abort();
}

void RecognitionSession::readFrames()
{
    reader_.append(socket_->readAll());
    // One read may bring several frames or only part of one. ended_ is checked before each,
    // because the frame just handled may have ended the session.
    while (!ended_) {
        const std::optional<WebSocketFrame> frame = reader_.next();
        if (!frame)
            break;
        handleFrame(*frame);
    }
    if (reader_.failed() && !ended_)
        closeWith(closeProtocolError);
}

void RecognitionSession::handleFrame(const WebSocketFrame& frame)
{
    switch (frame.opcode) {
    case WebSocketOpcode::ping:
        log(ServiceEvent::Kind::ping, frame.payload);
        if (service_.answersPings())
            sendPong(frame.payload);
        return;
    case WebSocketOpcode::pong:
        log(ServiceEvent::Kind::pong, frame.payload);
        return;
    case WebSocketOpcode::close: {
        // The payload starts with the code in big-endian order: 0x03 0xE8 is 1000. Without those
        // two bytes 1005 is logged, but the reply then carries no code either.
        const int code = frame.payload.size() >= 2
            ? qFromBigEndian<quint16>(frame.payload.constData()) : closeNoCode;
        socket_->write(webSocketFrame(WebSocketOpcode::close, frame.payload.left(2)));
        // Must come before the disconnect, or the socket's signal could log this close as dropped.
        end(ServiceEvent::Kind::closed, code);
        socket_->disconnectFromHost();
        return;
    }
    // A continuation keeps the opcode of the first fragment, so a text "he" followed by "llo" is
    // handled as one text message. Pings and pongs return above and may come between fragments
    // without disturbing them.
    case WebSocketOpcode::continuation:
        messageParts_ += frame.payload;
        break;
    case WebSocketOpcode::text:
    case WebSocketOpcode::binary:
        messageOpcode_ = frame.opcode;
        messageParts_ = frame.payload;
        break;
    default:
        closeWith(closeProtocolError);
        return;
    }
    // The exchange empties the parts before the message is handled, so the next one starts clean.
    if (frame.final)
        handleMessage(messageOpcode_, std::exchange(messageParts_, {}));
}

void RecognitionSession::handleMessage(quint8 opcode, const QByteArray& payload)
{
    if (opcode == WebSocketOpcode::text)
        handleText(payload);
    else
        handleMovement(payload);
}

void RecognitionSession::handleText(const QByteArray& text)
{
    // Text that is not a JSON object gives an empty command: before the hello that closes the
    // connection, afterwards it is only logged.
    const QJsonObject message = QJsonDocument::fromJson(text).object();
    const QString command = message.value(u"cmd").toString();
    if (!greeted_) {
        if (command != u"hello") {
            // The hello must come first.
            log(ServiceEvent::Kind::message, text);
            closeWith(closePolicyViolation);
            return;
        }
        greeted_ = true;
        log(ServiceEvent::Kind::hello, text);
        service_.scriptEvent(*this, command);
        return;
    }
    if (!commandWords.contains(command)) {
        log(ServiceEvent::Kind::message, text);
        return;
    }
    log(ServiceEvent::Kind::command, text);
    // start and stop only switch whether movement reaches the recogniser; stop does not settle the
    // text, which is left to end. The script hears of all four commands, with or without a
    // recogniser.
    if (command == u"start")
        active_ = true;
    else if (command == u"stop")
        active_ = false;
    else if (recogniser_ && command == u"end")
        recogniser_->end();
    else if (recogniser_ && command == u"clear")
        recogniser_->clear();
    service_.scriptEvent(*this, command);
}

void RecognitionSession::handleMovement(const QByteArray& bytes)
{
    log(ServiceEvent::Kind::movement, bytes);
    // A movement message is 'L', eight bytes of time, one flag byte and the record from byte 10
    // on. The size check keeps the reads below inside the message; at exactly 10 bytes the record
    // is empty.
    if (!greeted_ || bytes.size() < 10 || bytes[0] != 'L')
        return;
    if (active_ && recogniser_) {
        // The time is a double sent in little-endian order, so its bytes are put in order as an
        // integer first and then taken as a double: 00 00 00 00 00 00 F0 3F is 1.0.
        const double time = std::bit_cast<double>(qFromLittleEndian<quint64>(bytes.constData() + 1));
        recogniser_->movement(time, quint8(bytes[9]), QByteArrayView(bytes).sliced(10));
    }
    // Reached while recognition is off too, so a script can react to movement before any start.
    service_.scriptEvent(*this, QStringLiteral("movement"));
}

void RecognitionSession::closeWith(quint16 code)
{
    // Only the first close is sent. ended_ stays unset here: the end is logged as closed if the
    // client's own close frame is still read, and otherwise as dropped when the socket
    // disconnects.
    if (std::exchange(closing_, true))
        return;
    char payload[2];
    qToBigEndian(code, payload);
    socket_->write(webSocketFrame(WebSocketOpcode::close, QByteArrayView(payload, 2)));
    socket_->disconnectFromHost();
}

void RecognitionSession::log(ServiceEvent::Kind kind, const QByteArray& data, int code)
{
    service_.record({.kind = kind, .connection = number_, .data = data, .code = code});
}

void RecognitionSession::end(ServiceEvent::Kind kind, int code)
{
    if (ended_)
        return;
    // Set before logging and emitting, so that anything called from there that comes back to end()
    // does nothing and finished() is emitted once.
    ended_ = true;
    log(kind, {}, code);
    emit finished();
}
