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
    if (!text.contains(u'<') || !text.contains(u"<font"))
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

// Removes the override blocks of SubStation Alpha that tools write into
// SubRip files ("{\an8}" to place a caption at the top): a "{" with a
// backslash after it, up to the next "}". Other braces are text.
QString withoutOverrides(const QString& text)
{
    if (!text.contains(u"{\\"))
        return text;
    static thread_local const QRegularExpression block(QStringLiteral("\\{\\\\[^}]*\\}"));
    return QString(text).remove(block);
}

// The first piece of the text between spaces, or nothing.
QStringView firstPiece(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text[begin] == u' ')
        ++begin;
    qsizetype end = begin;
    while (end < text.size() && text[end] != u' ')
        ++end;
    return text.sliced(begin, end - begin);
}

// Where "-->" begins, or −1. Most lines hold no "-": this is quicker than a
// general substring search.
qsizetype arrowIn(QStringView line, qsizetype from = 0)
{
    for (qsizetype at = line.indexOf(u'-', from); at >= 0 && at + 2 < line.size(); at = line.indexOf(u'-', at + 1)) {
        if (line[at + 1] == u'-' && line[at + 2] == u'>')
            return at;
    }
    return -1;
}

// The lines of a block are consecutive lines of one text. `styled` tells
// whether tags were left out of the text.
std::optional<Captions::ImportedCue> cueOf(const QList<QStringView>& lines, bool& styled)
{
    qsizetype timing = 0;
    while (timing < lines.size() && arrowIn(lines[timing]) < 0)
        ++timing;
    if (timing == lines.size())
        return std::nullopt;
    const QStringView line = lines[timing];
    const qsizetype arrow = arrowIn(line);
    if (arrowIn(line, arrow + 3) >= 0)
        return std::nullopt;
    const std::optional<double> start = parseTime(line.first(arrow));
    const std::optional<double> end = start ? parseTime(firstPiece(line.sliced(arrow + 3))) : std::nullopt;
    if (!start || !end)
        return std::nullopt;

    QString text;
    if (timing + 1 < lines.size()) {
        const QChar* const from = lines[timing + 1].data();
        const QChar* const to = lines.last().data() + lines.last().size();
        text = trimmedWhitespace(QStringView(from, to - from)).toString();
    }

    Captions::ImportedCue cue;
    cue.start = *start;
    cue.end = *end > *start ? *end : *start;
    if (std::optional<QString> color = fontColor(text)) {
        LineInfo info;
        info.color = std::move(color);
        cue.info = std::move(info);
    }
    cue.text = withoutOverrides(withoutTags(text));
    styled = cue.text.size() != text.size();
    return cue;
}

}  // namespace

std::vector<Captions::ImportedCue> readSRT(QStringView text, ScriptLosses* losses)
{
    int styledCaptions = 0;
    std::vector<Captions::ImportedCue> cues;
    cues.reserve(std::size_t(text.count(u'\n') / 4));
    QList<QStringView> block;
    const auto finishBlock = [&] {
        bool styled = false;
        if (std::optional<Captions::ImportedCue> cue = cueOf(block, styled)) {
            cues.push_back(std::move(*cue));
            styledCaptions += styled ? 1 : 0;
        }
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
    if (losses) {
        *losses = {};
        losses->styledCaptions = styledCaptions;
    }
    return cues;
}

}  // namespace CaptionFile
