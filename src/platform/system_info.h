#pragma once

#include <QByteArrayView>
#include <QString>

// What the recognition service is told about the computer it serves. Both
// are worked out once per process.

// The distribution's version ("12" on Debian 12); empty when unknown.
QString systemVersion();

// The maker's name for the machine (/sys/class/dmi/id/product_name); empty
// when unreadable, as in most containers and virtual machines.
QString hardwareModel();

// The name the user gave this computer, sent when signing in so that the
// service can list the user's devices: the pretty host name of
// /etc/machine-info, else the host name, else "Linux".
QString deviceName();

// The same from the text of a machine-info file and a host name.
QString deviceNameFrom(QByteArrayView machineInfo, const QString& hostName);
