/*
 * Decodes masked client frames from buffered bytes, encodes server frames and computes the
 * handshake reply value. next() takes one frame off the front of the buffer or leaves it
 * untouched, so a caller repeats it until it returns nothing, then checks failed() to tell a
 * broken stream from one that needs more bytes.
 */
#include "service/websocket_frames.h"

#include <QCryptographicHash>
#include <QtEndian>

std::optional<WebSocketFrame> WebSocketFrameReader::next()
{
    if (failed_ || buffer_.size() < 2)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(buffer_.constData());
    const bool masked = bytes[1] & 0x80;
    if ((bytes[0] & 0x70) != 0 || !masked) {
        failed_ = true;
        return std::nullopt;
    }
    quint64 length = bytes[1] & 0x7F;
    qsizetype offset = 2;
    // Lengths of 126 and more follow in 2 or 8 big-endian bytes: for 300 the length byte is 126,
    // then 0x01 0x2C, and the mask starts at offset 4.
    if (length == 126) {
        if (buffer_.size() < 4)
            return std::nullopt;
        length = qFromBigEndian<quint16>(bytes + 2);
        offset = 4;
    } else if (length == 127) {
        if (buffer_.size() < 10)
            return std::nullopt;
        length = qFromBigEndian<quint64>(bytes + 2);
        offset = 10;
    }
    // Tested before the payload arrives and before the length is cast to a signed type, which the
    // largest 64-bit values don't fit.
    if (length > maxPayload_) {
        failed_ = true;
        return std::nullopt;
    }
    const qsizetype frameSize = offset + 4 + qsizetype(length);
    if (buffer_.size() < frameSize)
        return std::nullopt;
    const uchar* mask = bytes + offset;
    WebSocketFrame frame{.final = bool(bytes[0] & 0x80),
                         .opcode = quint8(bytes[0] & 0x0F),
                         .payload = buffer_.mid(offset + 4, qsizetype(length))};
    for (qsizetype i = 0; i < frame.payload.size(); ++i)
        frame.payload[i] = char(frame.payload[i] ^ mask[i % 4]);
    buffer_.remove(0, frameSize);
    return frame;
}

QByteArray webSocketFrame(quint8 opcode, QByteArrayView payload)
{
    QByteArray frame;
    frame.append(char(0x80 | opcode));
    const auto length = quint64(payload.size());
    if (length < 126) {
        frame.append(char(length));
    } else if (length <= 0xFFFF) {
        frame.append(char(126));
        char size[2];
        qToBigEndian(quint16(length), size);
        frame.append(size, 2);
    } else {
        frame.append(char(127));
        char size[8];
        qToBigEndian(length, size);
        frame.append(size, 8);
    }
    frame.append(payload);
    return frame;
}

// Hashes the key as text, without decoding it, followed by the fixed GUID of RFC 6455; the 20
// digest bytes become 28 characters.
QByteArray webSocketAccept(QByteArrayView key)
{
    const QByteArray guid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    return QCryptographicHash::hash(key.toByteArray() + guid, QCryptographicHash::Sha1).toBase64();
}
