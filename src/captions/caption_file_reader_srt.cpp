#include "captions/caption_file.h"

#include "platform/white_space.h"

#include <QList>
#include <QRegularExpression>

namespace CaptionFile {

namespace {

// The colour of the first <font … color="#RRGGBB"> tag, in lower-case tag
// names only.
std::optional<QString> fontColor(const QString& text)
{
    if (!text.contains(u"<font"))
        return std::nullopt;
    static thread_local const QRegularExpression pattern(
        QStringLiteral("<font[^>]*color\\s*=\\s*\"?#?([0-9A-Fa-f]{6})"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toUpper();
}

// Removes every "<" with at least one character up to the next ">".
QString withoutTags(const QString& text)
{
    if (!text.contains(u'<'))
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'<', at);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        if (close == open + 1) {
            result.append(QStringView(text).sliced(at, close - at));
            at = close;
            continue;
        }
        result.append(QStringView(text).sliced(at, open - at));
        at = close + 1;
    }
    result.append(QStringView(text).sliced(at));
    return result;
}

std::optional<Captions::ImportedCue> cueOf(const QList<QStringView>& lines)
{
    qsizetype timing = 0;
    while (timing < lines.size() && !lines[timing].contains(u"-->"))
        ++timing;
    if (timing == lines.size())
        return std::nullopt;
    const QStringView line = lines[timing];
    const qsizetype arrow = line.indexOf(u"-->");
    if (line.indexOf(u"-->", arrow + 3) >= 0)
        return std::nullopt;

    const std::optional<double> start = parseTime(line.first(arrow));
    const QList<QStringView> after = line.sliced(arrow + 3).split(u' ', Qt::SkipEmptyParts);
    const std::optional<double> end = parseTime(after.isEmpty() ? QStringView() : after.first());
    if (!start || !end)
        return std::nullopt;

    QString text;
    for (qsizetype i = timing + 1; i < lines.size(); ++i) {
        if (i > timing + 1)
            text.append(u'\n');
        text.append(lines[i]);
    }
    text = trimmedWhitespace(text).toString();

    Captions::ImportedCue cue;
    cue.start = *start;
    cue.end = *end > *start ? *end : *start;
    if (std::optional<QString> color = fontColor(text)) {
        cue.info = LineInfo();
        cue.info->color = std::move(color);
    }
    cue.text = withoutTags(text);
    return cue;
}

}  // namespace

std::vector<Captions::ImportedCue> readSRT(QStringView text)
{
    std::vector<Captions::ImportedCue> cues;
    QList<QStringView> block;
    const auto finishBlock = [&] {
        if (std::optional<Captions::ImportedCue> cue = cueOf(block))
            cues.push_back(std::move(*cue));
        block.clear();
    };
    // A line of nothing but spaces or tabs ends a block like an empty one:
    // it looks empty to whoever wrote the file.
    for (const QStringView line : text.tokenize(u'\n')) {
        if (trimmedSpacesAndTabs(line).isEmpty())
            finishBlock();
        else
            block.append(line);
    }
    finishBlock();
    return cues;
}

}  // namespace CaptionFile
