/*
 * Sends a 200 reply head and then the installer's body over a socket in pieces. The constructor
 * starts writeMore(), which runs until end() or a pause; the timer and release() call it again,
 * and sent_ keeps the position in between.
 */
#include "service/installer_stream.h"

#include <QTcpSocket>

#include <algorithm>

InstallerStream::InstallerStream(QTcpSocket* socket, const Installer& installer, QObject* parent)
    : QObject(parent), socket_(socket), installer_(installer)
{
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &InstallerStream::writeMore);
    connect(socket, &QObject::destroyed, this, &QObject::deleteLater);
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    if (installer_.announceSize)
        head += "Content-Length: "
            + QByteArray::number(installer_.announcedSize >= 0 ? installer_.announcedSize : installer_.body.size())
            + "\r\n";
    socket->write(head + "Connection: close\r\n\r\n");
    writeMore();
}

void InstallerStream::release()
{
    if (released_)
        return;
    released_ = true;
    writeMore();
}

// Where the body stops for now: its end, the drop or the hold.
qsizetype InstallerStream::end() const
{
    qsizetype end = installer_.body.size();
    if (installer_.dropAfter >= 0)
        end = std::min(end, installer_.dropAfter);
    if (installer_.holdAfter >= 0 && !released_)
        end = std::min(end, installer_.holdAfter);
    return end;
}

void InstallerStream::writeMore()
{
    if (!socket_)
        return;
    while (sent_ < end()) {
        // The last piece is cut to what is left: 40000 bytes in pieces of 16384 go out as 16384,
        // 16384 and 7232. The piece size must be above zero, or sent_ would not advance.
        const qsizetype size = std::min(installer_.pieceSize, end() - sent_);
        socket_->write(installer_.body.mid(sent_, size));
        sent_ += size;
        if (installer_.pieceDelay.count() > 0 && sent_ < end()) {
            pause_.start(installer_.pieceDelay);
            return;
        }
    }
    // Only a stop at the hold keeps the connection open. When dropAfter is smaller than holdAfter,
    // sent_ never reaches the hold and the connection ends.
    const bool held = installer_.holdAfter >= 0 && !released_ && sent_ == installer_.holdAfter
        && sent_ < installer_.body.size();
    if (!held)
        socket_->disconnectFromHost();  // after what is written has gone out
}
