#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// The processes that `parent` ("self": this test process) has started and
// not yet reaped.
inline QList<int> childProcesses(const QString& parent = QStringLiteral("self"))
{
    QList<int> children;
    const QDir tasks(QStringLiteral("/proc/") + parent + QStringLiteral("/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/children")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : file.readAll().split(' ')) {
            if (!pid.trimmed().isEmpty())
                children.append(pid.trimmed().toInt());
        }
    }
    return children;
}

// The program a process runs ("ffmpeg"); empty once it is gone.
inline QString processName(const int pid)
{
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().trimmed()) : QString();
}

// Gone, or dead and waiting only to be reaped by whoever took it over.
inline bool processHasEnded(const int pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return true;
    // "pid (name) state …": the name may hold spaces and parentheses.
    const QByteArray stat = file.readAll();
    const qsizetype nameEnd = stat.lastIndexOf(')');
    return nameEnd >= 0 && stat.mid(nameEnd + 2, 1) == "Z";
}
