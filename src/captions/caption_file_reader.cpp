#include "captions/caption_file.h"

#include "captions/decoded_text.h"
#include "platform/numbers.h"
#include "platform/time_texts.h"
#include "platform/white_space.h"

#include <QList>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace CaptionFile {

namespace {

// The text the readers parse: no byte-order mark anywhere, and every line
// ending a line feed alone. Neither format has a use for a carriage return
// of its own: files from old systems end their lines with one alone, and
// files passed through two conversions with two before the line feed.
QString textForReading(QString text)
{
    text.remove(QChar(0xFEFF));
    if (!text.contains(u'\r'))
        return text;
    const QStringView all = text;
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype i = 0; i < all.size();) {
        if (all[i] != u'\r') {
            ++i;
            continue;
        }
        qsizetype next = i;
        while (next < all.size() && all[next] == u'\r')
            ++next;
        result += all.sliced(copied, i - copied);
        if (next < all.size() && all[next] == u'\n') {
            result += u'\n';
            i = next + 1;
        } else {
            result += QString(next - i, u'\n');
            i = next;
        }
        copied = i;
    }
    result += all.sliced(copied);
    return result;
}

// A piece of a time: a decimal number, with "," read as ".", without a minus
// sign in front. "-00" reads as minus zero, which compares equal to zero:
// only its sign bit tells that the time was written as a negative one.
std::optional<double> parsePiece(QStringView piece)
{
    char ascii[64];
    if (piece.size() >= qsizetype(sizeof ascii))
        return std::nullopt;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        ascii[i] = c == u',' ? '.' : char(c);
    }
    const std::optional<double> value = parseDecimal(std::string_view(ascii, std::size_t(piece.size())));
    if (!value || std::signbit(*value))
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
    Loaded loaded = fromData(data, QFileInfo(path).suffix());
    loaded.stamp = FileStamp::ofOpen(file.handle());
    return loaded;
}

Loaded fromData(const QByteArray& data, QStringView extension)
{
    Loaded loaded;
    DecodedText decoded = decodedText(data);
    loaded.text = std::move(decoded.text);
    loaded.encoding = std::move(decoded.encoding);
    const QString text = textForReading(loaded.text);

    const QString kind = extension.toString().toLower();
    if (kind == u"srt") {
        loaded.cues = readSRT(text, &loaded.losses);
    } else if (kind == u"ass" || kind == u"ssa") {
        auto [cues, header] = readASS(text, &loaded.losses);
        loaded.cues = std::move(cues);
        loaded.assHeader = std::move(header);
        // An event without text shows nothing: dropping it loses nothing.
        loaded.losses.tooShort = int(std::ranges::count_if(loaded.cues, [](const Captions::ImportedCue& cue) {
            return !isImportable(cue) && !cue.text.trimmed().isEmpty();
        }));
    } else {
        throw Failure::wrongKind();
    }
    return loaded;
}

bool readsAsEmpty(const Loaded& loaded)
{
    if (std::ranges::any_of(loaded.cues, isImportable))
        return false;
    const QString text = textForReading(loaded.text);
    if (text.trimmed().isEmpty())
        return false;
    if (!loaded.assHeader)
        return true;
    // A script keeps everything but its events in the header: what it held
    // besides that was events that gave nothing, and a text without the
    // headings of a script was not read as one at all.
    const QStringList lines = text.split(u'\n');
    const bool script = std::ranges::any_of(lines, [](const QString& line) {
        const QStringView heading = trimmedSpacesAndTabs(line);
        return heading.startsWith(QStringLiteral("[events]"), Qt::CaseInsensitive)
               || heading.startsWith(QStringLiteral("[script info]"), Qt::CaseInsensitive);
    });
    return loaded.losses.any() || !script;
}

std::optional<double> parseTime(QStringView text)
{
    const QStringView time = trimmedSpacesAndTabs(text);
    int pieces = 0;
    double value = 0;
    for (qsizetype at = 0; at <= time.size();) {
        qsizetype colon = time.indexOf(u':', at);
        if (colon < 0)
            colon = time.size();
        if (colon > at) {
            const std::optional<double> number = ++pieces <= 3 ? parsePiece(time.sliced(at, colon - at)) : std::nullopt;
            if (!number)
                return std::nullopt;
            value = value * 60 + *number;
        }
        at = colon + 1;
    }
    // Larger values cannot be a time in a video, and "1e300:0:0" would
    // otherwise become an infinite one.
    if (pieces == 0 || !(value <= longestTime))
        return std::nullopt;
    return value;
}

}  // namespace CaptionFile
