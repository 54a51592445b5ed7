#include "editor/sibling_files.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The name without its last extension; a name whose only dot starts it
// has no extension.
QString baseName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.first(dot) : name;
}

}  // namespace

bool isCaptionFile(const QString& path)
{
    static const QStringList extensions{QStringLiteral("srt"), QStringLiteral("ass"), QStringLiteral("ssa")};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

// The upper-case extensions of both lists are already covered by matching
// in any case; they are kept so the lists read as the order of preference.
const QStringList& videoExtensions()
{
    static const QStringList extensions{
        QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
        QStringLiteral("mkv"), QStringLiteral("webm"), QStringLiteral("avi"),
        QStringLiteral("MP4"), QStringLiteral("MOV"), QStringLiteral("M4V"),
    };
    return extensions;
}

const QStringList& captionExtensions()
{
    static const QStringList extensions{
        QStringLiteral("srt"), QStringLiteral("ass"), QStringLiteral("ssa"), QStringLiteral("SRT"), QStringLiteral("ASS"),
    };
    return extensions;
}

std::optional<QString> siblingWithExtensions(const QString& path, const QStringList& extensions)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    const QString stem = baseName(info.fileName()) + u'.';
    QStringList candidates;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name.startsWith(stem) && name != info.fileName())
            candidates << name;
    }
    for (const QString& extension : extensions) {
        std::optional<QString> other;
        for (const QString& name : candidates) {
            const QStringView suffix = QStringView(name).sliced(stem.size());
            if (suffix == extension)
                return folder.filePath(name);
            if (!other && suffix.compare(extension, Qt::CaseInsensitive) == 0)
                other = name;
        }
        if (other)
            return folder.filePath(*other);
    }
    return std::nullopt;
}
