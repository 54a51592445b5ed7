#pragma once

#include "service/installer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

// Writes one installer reply to one connection, piece by piece, as the
// installer's settings say; it goes when the connection does.
class InstallerStream : public QObject {
public:
    InstallerStream(QTcpSocket* socket, const Installer& installer, QObject* parent);

    // A held body goes on to its end.
    void release();

private:
    void writeMore();
    qsizetype end() const;

    QPointer<QTcpSocket> socket_;
    const Installer installer_;
    qsizetype sent_ = 0;
    bool released_ = false;
    QTimer pause_;
};
