/*
 * Packs a movement record into one buffer, header first.
 */
#include "transcribe/movement_message.h"

#include <QtEndian>

#include <bit>

QByteArray movementMessage(QByteArrayView record, quint8 flag, double time)
{
    // Left uninitialized because every byte is written below: 1 + 8 + 1 for the header, then the
    // record.
    QByteArray message(movementMessageHeaderSize + record.size(), Qt::Uninitialized);
    char* bytes = message.data();
    bytes[0] = 'L';
    qToLittleEndian(std::bit_cast<quint64>(time), bytes + 1);
    bytes[9] = char(flag);
    std::copy(record.begin(), record.end(), bytes + movementMessageHeaderSize);
    return message;
}
