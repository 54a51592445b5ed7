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

// A machine-info value: shell-like, either bare or in single or double
// quotes, with backslash escapes outside single quotes.
QString unquotedValue(QByteArrayView value)
{
    QByteArray text;
    char quote = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (c == quote) {
            quote = 0;
        } else if (c == '\\' && quote != '\'' && i + 1 < value.size()) {
            text += value[++i];
        } else {
            text += c;
        }
    }
    return QString::fromUtf8(text);
}

QString prettyHostName(QByteArrayView machineInfo)
{
    QString name;
    for (const QByteArray& line : machineInfo.toByteArray().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("PRETTY_HOSTNAME="))
            name = unquotedValue(QByteArrayView(trimmed).sliced(16)).trimmed();
    }
    return name;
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

QString deviceNameFrom(QByteArrayView machineInfo, const QString& hostName)
{
    const QString pretty = prettyHostName(machineInfo);
    if (!pretty.isEmpty())
        return pretty;
    const QString host = hostName.trimmed();
    return host.isEmpty() ? QStringLiteral("Linux") : host;
}

QString deviceName()
{
    static const QString name = [] {
        QFile file(QStringLiteral("/etc/machine-info"));
        // The file holds a few short settings; a bound keeps a strange one harmless.
        const QByteArray machineInfo = file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
        return deviceNameFrom(machineInfo, QSysInfo::machineHostName());
    }();
    return name;
}
