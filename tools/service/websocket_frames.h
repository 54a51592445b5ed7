#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The server side of RFC 6455 framing, written out so that the stand-in
// service can misbehave on purpose (leave pings unanswered, replay pongs)
// and see exactly what a client sends.
namespace WebSocketOpcode {
constexpr quint8 continuation = 0x0;
constexpr quint8 text = 0x1;
constexpr quint8 binary = 0x2;
constexpr quint8 close = 0x8;
constexpr quint8 ping = 0x9;
constexpr quint8 pong = 0xA;
}  // namespace WebSocketOpcode

struct WebSocketFrame {
    bool final = true;
    quint8 opcode = 0;
    QByteArray payload;  // unmasked
};

// Cuts client frames out of the incoming bytes. A client must mask its
// frames; an unmasked frame, reserved bits or a payload over the limit make
// the reader fail for good.
class WebSocketFrameReader {
public:
    explicit WebSocketFrameReader(quint64 maxPayload) : maxPayload_(maxPayload) {}

    void append(const QByteArray& bytes) { buffer_ += bytes; }
    // The next whole frame, or nothing until more bytes come (or after a failure).
    std::optional<WebSocketFrame> next();
    bool failed() const { return failed_; }

private:
    const quint64 maxPayload_;
    QByteArray buffer_;
    bool failed_ = false;
};

// A server frame (unmasked, final).
QByteArray webSocketFrame(quint8 opcode, QByteArrayView payload);

// The Sec-WebSocket-Accept value for a client's Sec-WebSocket-Key.
QByteArray webSocketAccept(QByteArrayView key);
