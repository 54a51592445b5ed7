#pragma once

#include <QDateTime>
#include <QString>

// The editor's log, "editor.log" in the application's state folder: one
// entry per event, a time stamp, a space and the text, appended and never
// emptied. Writing never fails the caller: a log that can't be written
// loses the entry.
class EditorLog {
public:
    void append(const QString& text);

private:
    // Worked out on the first entry, which also makes the folder.
    QString path();

    QString path_;
};

// The moment as an internet date-time in its own zone: "2026-03-01T14:05:09+01:00",
// "Z" for a zero offset.
QString logTimeStamp(const QDateTime& moment);
