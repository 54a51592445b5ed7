#pragma once

#include <QString>

// What the recognition service is told about the computer it serves. Both
// are worked out once per process.

// The distribution's version ("12" on Debian 12); empty when unknown.
QString systemVersion();

// The maker's name for the machine (/sys/class/dmi/id/product_name); empty
// when unreadable, as in most containers and virtual machines.
QString hardwareModel();

