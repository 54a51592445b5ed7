#include "captions/caption_file.h"

#include "platform/numbers.h"
#include "platform/time_texts.h"
#include "platform/white_space.h"

#include <QList>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace CaptionFile {

namespace {

QString decoded(const QByteArray& data)
{
    // The default flags would drop a leading byte-order mark, but the text
    // must stay as the file holds it: it keys the word-timing sidecar.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(data);
}

// SubRip has no use for a carriage return of its own: files from old
// systems end their lines with one alone, and files passed through two
// conversions with two before the line feed.
void endLinesWithLineFeeds(QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r') {
            result.append(text[i]);
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && text[end] == u'\r')
            ++end;
        if (end < text.size() && text[end] == u'\n') {
            i = end;
            result.append(u'\n');
        } else {
            result.append(u'\n');
        }
    }
    text = std::move(result);
}

std::optional<double> parsePiece(QStringView piece)
{
    char ascii[64];
    if (piece.size() >= qsizetype(sizeof ascii))
        return std::nullopt;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        if (piece[i].unicode() >= 0x80)
            return std::nullopt;
        ascii[i] = char(piece[i].unicode());
    }
    const std::optional<double> value = parseDecimal(std::string_view(ascii, std::size_t(piece.size())));
    if (!value || !(*value >= 0))
        return std::nullopt;
    return value;
}

}  // namespace

Loaded load(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw Failure::cannotRead();
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Failure::cannotRead();
    return fromData(data, QFileInfo(path).suffix());
}

Loaded fromData(const QByteArray& data, QStringView extension)
{
    Loaded loaded;
    loaded.text = decoded(data);
    QString text = loaded.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.remove(QChar(0xFEFF));

    const QString kind = extension.toString().toLower();
    if (kind == u"srt") {
        endLinesWithLineFeeds(text);
        loaded.cues = readSRT(text);
    } else if (kind == u"ass" || kind == u"ssa") {
        auto [cues, header] = readASS(text);
        loaded.cues = std::move(cues);
        loaded.assHeader = std::move(header);
    } else {
        throw Failure::wrongKind();
    }
    return loaded;
}

std::optional<double> parseTime(QStringView text)
{
    QString time = trimmedSpacesAndTabs(text).toString();
    time.replace(u',', u'.');
    const QList<QStringView> pieces = QStringView(time).split(u':', Qt::SkipEmptyParts);
    if (pieces.isEmpty() || pieces.size() > 3)
        return std::nullopt;
    double value = 0;
    for (const QStringView piece : pieces) {
        const std::optional<double> number = parsePiece(piece);
        if (!number)
            return std::nullopt;
        value = value * 60 + *number;
    }
    // Larger values cannot be a time in a video, and "1e300:0:0" would
    // otherwise become an infinite one.
    if (!(value <= longestTime))
        return std::nullopt;
    return value;
}

}  // namespace CaptionFile
