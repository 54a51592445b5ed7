/*
 * Derives a sidecar's path from a hash of what it belongs to, and writes and reads signing spans
 * there as a JSON array of [start, end] pairs. Writing and reading both get the path from
 * signingURL, so a video that was renamed or modified in between leads to another file and its
 * former spans are not found. The functions for save names at the end touch no sidecar: they work
 * out a path and ask through the caller's prompt.
 */
#include "captions/sidecar_files.h"

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/json.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <sys/stat.h>

#include <charconv>

namespace CaptionFile {

namespace {

// Both lengths are part of the file names, as two hex digits a byte (32 and 24); with another
// length, sidecars already written would no longer be found.
constexpr qsizetype wordTimingDigestBytes = 16;
constexpr qsizetype signingDigestBytes = 12;

// Creates the folder when missing; a failure shows later as a sidecar that
// can't be written.
QString sidecarPath(const QString& folderName, const QString& key, qsizetype digestBytes)
{
    const QString folder = Folders::appData() + u'/' + folderName;
    QDir().mkpath(folder);
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    return folder + u'/' + QString::fromLatin1(digest.first(digestBytes).toHex()) + QStringLiteral(".json");
}

// The shortest decimal text that reads back as the same number, with ".0"
// after whole numbers: 1.5, 1700000000.0.
QString secondsText(double seconds)
{
    char text[64];
    // Fixed notation of a very large number can need more than 64 characters; to_chars then
    // reports an error. It writes no terminating null, so the length comes from the end pointer.
    const auto [end, error] = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed);
    if (error != std::errc())
        return QStringLiteral("0.0");
    QString result = QString::fromLatin1(text, end - text);
    if (!result.contains(u'.'))
        result += QStringLiteral(".0");
    return result;
}

// The text after the last dot of a file name, unless the name begins with
// that dot; empty without one.
QString extensionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // ".srt" gives nothing because its dot is at 0, and "a." gives an empty extension.
    return dot > 0 ? name.sliced(dot + 1) : QString();
}

// One element that isn't a number fails the whole list, since dropping it could leave a false
// pair: [1, "x", 2] must not become 1 to 2.
std::optional<std::vector<double>> numbersOf(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    std::vector<double> numbers;
    for (const QJsonValue element : value.toArray()) {
        const std::optional<double> number = jsonAs<double>(element);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

}  // namespace

QString wordTimingURL(const QString& text)
{
    return sidecarPath(QStringLiteral("Word timing"), text, wordTimingDigestBytes);
}

std::optional<QString> signingURL(const QString& videoPath)
{
    // stat gives the modification time to the nanosecond; QFileInfo only to
    // the millisecond.
    struct stat attributes;
    if (::stat(QFile::encodeName(videoPath).constData(), &attributes) != 0)
        return std::nullopt;
    // A double holds present-day times only to about a quarter of a microsecond. The same file
    // still rounds to the same value each time, which is all the key needs.
    const double modified = double(attributes.st_mtim.tv_sec) + double(attributes.st_mtim.tv_nsec) / 1e9;
    // A 1000-byte clip.mp4 modified at 1700000000.5 gives "clip.mp4|1000|1700000000.5". The folder
    // is left out, so a video moved with its modification time intact keeps its sidecar.
    const QString key = QFileInfo(videoPath).fileName() + u'|' + QString::number(qint64(attributes.st_size)) + u'|'
                        + secondsText(modified);
    return sidecarPath(QStringLiteral("Signing"), key, signingDigestBytes);
}

void writeSigning(const std::vector<SigningSpan>& spans, const QString& videoPath)
{
    const std::optional<QString> path = signingURL(videoPath);
    if (!path)
        return;
    QJsonArray list;
    for (const SigningSpan& span : spans)
        list.append(QJsonArray{span.start, span.end});
    // JSON has no form for NaN or infinity; one such value drops the whole write and leaves a
    // sidecar already there as it was.
    if (!hasOnlyFiniteNumbers(list))
        return;
    // Nobody waits for these spans: a failure only costs the activity display.
    if (const std::optional<QString> failure = writeFileAtomically(*path, QJsonDocument(list).toJson(QJsonDocument::Compact)))
        qWarning("Signing spans could not be saved to %s: %s", qPrintable(*path), qPrintable(*failure));
}

std::vector<SigningSpan> readSigning(const QString& videoPath)
{
    const std::optional<QString> path = signingURL(videoPath);
    if (!path)
        return {};
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray())
        return {};
    std::vector<SigningSpan> spans;
    for (const QJsonValue element : document.array()) {
        const std::optional<std::vector<double>> numbers = numbersOf(element);
        // An entry that is no list of numbers discards everything, while a pair in the wrong order
        // is only passed over: [[1,2],[5,4]] gives one span, [[1,2],"x"] none.
        if (!numbers)
            return {};
        if (numbers->size() == 2 && (*numbers)[1] >= (*numbers)[0])
            spans.push_back({(*numbers)[0], (*numbers)[1]});
    }
    return spans;
}

ReplaceQuestion replaceQuestion(const QString& path)
{
    return {
        u'\u201C' + QFileInfo(path).fileName() + QStringLiteral("\u201D already exists. Replace it?"),
        QStringLiteral("Replace"),
        QStringLiteral("Cancel"),
    };
}

std::optional<QString> confirmedSaveURL(const std::optional<QString>& chosenPath, const ReplacePrompt& askReplace)
{
    if (!chosenPath)
        return std::nullopt;
    const QString extension = extensionOf(*chosenPath).toLower();
    if (extension.isEmpty())
        return chosenPath;
    // The 1 is for the dot: "Interview.srt.SRT" becomes "Interview.srt", whose extension matches,
    // while "film.en.srt" becomes "film.en" and the choice stands.
    const QString single = chosenPath->chopped(extension.size() + 1);
    if (extensionOf(single).toLower() != extension)
        return chosenPath;
    if (!QFileInfo::exists(single))
        return single;
    // With no prompt given, an existing file counts as declined.
    return askReplace && askReplace(replaceQuestion(single)) ? std::optional(single) : std::nullopt;
}

}  // namespace CaptionFile
