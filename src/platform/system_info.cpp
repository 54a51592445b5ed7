#include "platform/system_info.h"

#include <QFile>
#include <QSysInfo>

namespace {

// The text before the first zero byte or line end, invalid UTF-8 replaced.
QString productName()
{
    QFile file(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A sysfs attribute is one short line; a bound keeps a strange file harmless.
    QByteArray bytes = file.read(256);
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    const qsizetype lineEnd = bytes.indexOf('\n');
    if (lineEnd >= 0)
        bytes.truncate(lineEnd);
    return QString::fromUtf8(bytes);
}

}  // namespace

QString systemVersion()
{
    static const QString version = [] {
        const QString reported = QSysInfo::productVersion();
        return reported == u"unknown" ? QString() : reported;
    }();
    return version;
}

QString hardwareModel()
{
    static const QString model = productName();
    return model;
}
