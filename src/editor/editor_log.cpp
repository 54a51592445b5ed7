/*
 * Appends time-stamped lines to the log file, opening it anew for each entry, so the path is all
 * that is kept between calls.
 */
#include "editor/editor_log.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

QString EditorLog::path()
{
    if (path_.isEmpty()) {
        const QString folder = Folders::appState();
        QDir().mkpath(folder);
        path_ = folder + QStringLiteral("/editor.log");
    }
    return path_;
}

void EditorLog::append(const QString& text)
{
    QFile file(path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write((logTimeStamp(QDateTime::currentDateTime()) + u' ' + text + u'\n').toUtf8());
}

QString logTimeStamp(const QDateTime& moment)
{
    const QString time = moment.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    const int offset = moment.offsetFromUtc();
    if (offset == 0)
        return time + u'Z';
    // The sign is printed separately, so the digits need the absolute value: an offset of -12600
    // seconds is 210 minutes and gives "-03:30".
    const int minutes = std::abs(offset) / 60;
    return time + QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}
