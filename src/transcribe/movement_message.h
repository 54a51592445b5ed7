#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The WebSocket data message that carries one movement record of the sign
// engine to the recognition service: the letter L, the record's time as a
// little-endian IEEE 754 double, its flag byte, then the record unchanged.
QByteArray movementMessage(QByteArrayView record, quint8 flag, double time);

constexpr qsizetype movementMessageHeaderSize = 10;
