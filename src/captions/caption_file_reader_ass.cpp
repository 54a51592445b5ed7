#include "captions/ass_script.h"
#include "captions/caption_file.h"

#include "platform/white_space.h"

#include <QList>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

namespace CaptionFile {

namespace {

using Fields = QVarLengthArray<QStringView, 16>;

// Cuts at "," into as many fields as there are columns; the last field keeps
// the rest of the line, commas and all.
Fields fieldsOf(QStringView rest, qsizetype columns)
{
    Fields fields;
    qsizetype from = 0;
    while (fields.size() < columns - 1) {
        const qsizetype comma = rest.indexOf(u',', from);
        if (comma < 0)
            break;
        fields.append(rest.sliced(from, comma - from));
        from = comma + 1;
    }
    fields.append(rest.sliced(from));
    return fields;
}

// The override blocks at the front of a text, joined without their braces,
// and the text after them.
std::pair<QString, QStringView> leadingTags(QStringView text)
{
    QString tags;
    while (text.startsWith(u'{')) {
        const qsizetype close = text.indexOf(u'}');
        if (close < 0)
            break;
        tags.append(text.sliced(1, close - 1));
        text = text.sliced(close + 1);
    }
    return {tags, text};
}

// Takes the first colour override out of the tags: "\c&HBBGGRR&", "\1c", with
// or without an alpha pair. The colour comes back as RRGGBB.
std::optional<QString> takeColor(QString& tags)
{
    if (!tags.contains(u'&') || !tags.contains(u"c&H"))
        return std::nullopt;
    static thread_local const QRegularExpression pattern(
        QStringLiteral("\\\\1?c&H([0-9A-Fa-f]{2})?([0-9A-Fa-f]{6})&?"));
    const QRegularExpressionMatch match = pattern.match(tags);
    if (!match.hasMatch())
        return std::nullopt;
    const QString bgr = match.captured(2).toUpper();
    tags.remove(match.capturedStart(), match.capturedLength());
    return bgr.sliced(4, 2) + bgr.sliced(2, 2) + bgr.sliced(0, 2);
}

// Removes every "{" up to the next "}", wherever it stands.
QString withoutOverrides(QStringView text)
{
    QString result;
    result.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'{', at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        result.append(text.sliced(at, open - at));
        at = close + 1;
    }
    result.append(text.sliced(at));
    return result;
}

// "\N" and "\n" as line breaks, "\h" as a space. Each escape is a backslash
// and a letter, so no two can overlap and one pass finds them all.
QString withEscapesRead(QStringView text)
{
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype i = text.indexOf(u'\\'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'\\', i + 1)) {
        const QChar letter = text[i + 1];
        if (letter != u'N' && letter != u'n' && letter != u'h')
            continue;
        result += text.sliced(copied, i - copied);
        result += letter == u'h' ? u' ' : u'\n';
        copied = i + 2;
        ++i;
    }
    result += text.sliced(copied);
    return result;
}

// Whether an override tag of the text turns drawing on ("\p1", any scale
// but 0): what follows are the points of a shape, not words.
bool drawsShapes(QStringView text)
{
    if (!text.contains(u"\\p"))
        return false;
    static thread_local const QRegularExpression drawing(QStringLiteral("\\{[^}]*\\\\p0*[1-9]"));
    return drawing.match(text).hasMatch();
}

// Whether an override tag applies to the whole line wherever it stands
// (position, alignment, fades, clipping, wrapping); the others style the
// text from where they stand until another tag changes them.
bool isLineWide(QStringView tag)
{
    static thread_local const QRegularExpression lineWide(
        QStringLiteral("^(an?[0-9]|pos\\(|move\\(|org\\(|fade?\\(|i?clip\\(|q[0-9])"));
    return lineWide.match(tag).hasMatch();
}

// The line-wide tags of a tag text: the rest styled only the part of the
// text up to a later tag that was left out, and kept alone they would style
// all of it ("{\i1}Slanted{\i0} and bold" is not a slanted line).
QString lineWideTags(QStringView tags)
{
    QString kept;
    qsizetype at = tags.indexOf(u'\\');
    while (at >= 0) {
        qsizetype end = at + 1;
        int depth = 0;
        while (end < tags.size() && (depth > 0 || tags[end] != u'\\')) {
            depth += tags[end] == u'(' ? 1 : tags[end] == u')' ? -1 : 0;
            ++end;
        }
        const QStringView tag = tags.sliced(at, end - at);
        if (isLineWide(tag.sliced(1)))
            kept += tag;
        at = end < tags.size() ? end : -1;
    }
    return kept;
}

// `styled` tells whether styling tags were left out.
QString plainCueText(QStringView text, bool& styled)
{
    QString plain = text.contains(u'{') ? withoutOverrides(text) : text.toString();
    styled = plain.size() != text.size();
    if (plain.contains(u'\\'))
        plain = withEscapesRead(plain);
    const QStringView trimmed = trimmedSpacesAndTabs(plain);
    return trimmed.size() == plain.size() ? plain : trimmed.toString();
}

const char16_t* const keptFieldNames[] = {u"Layer", u"Name", u"MarginL", u"MarginR", u"MarginV", u"Effect"};
constexpr std::size_t keptFieldCount = std::size(keptFieldNames);

// The column of a kept field: older scripts name the speaker's column "Actor".
qsizetype keptColumn(const QStringList& columns, QStringView name)
{
    const qsizetype column = columns.indexOf(name);
    if (column >= 0 || name != u"Name")
        return column;
    return columns.indexOf(QStringLiteral("Actor"));
}

// The columns whose values no save writes back: all but the kept fields,
// the times, the style and the text. "Marked" of SubStation Alpha v4 marks
// nothing any program reads.
QList<qsizetype> droppedColumns(const QStringList& columns, const std::array<qsizetype, keptFieldCount>& kept)
{
    QList<qsizetype> dropped;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        static const QStringList written{QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Style"),
                                         QStringLiteral("Text"), QStringLiteral("Marked")};
        if (!written.contains(columns[i]) && !std::ranges::count(kept, i))
            dropped.append(i);
    }
    return dropped;
}

// Reads the dialogue lines that follow one Format line. Most lines of a file
// have the same style and the same kept fields: equal values share one copy.
class DialogueReader {
public:
    explicit DialogueReader(const QStringList& columns)
        : names_(columns)
        , columns_(columns.size())
        , start_(columns.indexOf(QStringLiteral("Start")))
        , end_(columns.indexOf(QStringLiteral("End")))
        , text_(columns.indexOf(QStringLiteral("Text")))
        , style_(columns.indexOf(QStringLiteral("Style")))
    {
        for (std::size_t i = 0; i < keptFieldCount; ++i)
            kept_[i] = keptColumn(columns, QStringView(keptFieldNames[i]));
        dropped_ = droppedColumns(columns, kept_);
    }

    // `styled` tells whether styling tags within the text were left out;
    // the names of columns whose values were left out join `lostColumns`.
    // Drawings are not read.
    std::optional<Captions::ImportedCue> read(QStringView line, bool& styled, QStringList& lostColumns)
    {
        if (columns_ == 0)
            return std::nullopt;
        QStringView rest = trimmedSpacesAndTabs(line).sliced(9);
        while (rest.startsWith(u' '))
            rest = rest.sliced(1);
        const Fields fields = fieldsOf(rest, columns_);
        if (fields.size() != columns_ || start_ < 0 || end_ < 0 || text_ < 0)
            return std::nullopt;
        const std::optional<double> start = parseTime(fields[start_]);
        const std::optional<double> end = start ? parseTime(fields[end_]) : std::nullopt;
        if (!start || !end || drawsShapes(fields[text_]))
            return std::nullopt;
        for (const qsizetype column : dropped_)
            if (!trimmedSpacesAndTabs(fields[column]).isEmpty() && !lostColumns.contains(names_[column]))
                lostColumns.append(names_[column]);

        auto [tags, text] = leadingTags(fields[text_]);
        LineInfo info;
        info.color = takeColor(tags);
        QString plain = plainCueText(text, styled);
        if (styled)
            tags = lineWideTags(tags);
        if (!tags.isEmpty())
            info.assTags = tags;
        if (style_ >= 0)
            info.assStyle = style(trimmedSpacesAndTabs(fields[style_]));
        info.assFields = keptFields(fields);

        Captions::ImportedCue cue;
        cue.start = *start;
        cue.end = *end > *start ? *end : *start;
        cue.text = std::move(plain);
        cue.info = std::move(info);
        return cue;
    }

private:
    QString style(QStringView value)
    {
        if (lastStyle_ != value)
            lastStyle_ = value.toString();
        return lastStyle_;
    }

    QMap<QString, QString> keptFields(const Fields& fields)
    {
        std::array<QStringView, keptFieldCount> values;
        for (std::size_t i = 0; i < keptFieldCount; ++i) {
            if (kept_[i] >= 0)
                values[i] = fields[kept_[i]];
        }
        if (!lastFields_ || values != lastFieldValues_) {
            QMap<QString, QString> map;
            for (std::size_t i = 0; i < keptFieldCount; ++i) {
                if (kept_[i] >= 0)
                    map.insert(QString::fromUtf16(keptFieldNames[i]), values[i].toString());
            }
            lastFields_ = std::move(map);
            lastFieldValues_ = values;
        }
        return *lastFields_;
    }

    QStringList names_;
    qsizetype columns_;
    qsizetype start_;
    qsizetype end_;
    qsizetype text_;
    qsizetype style_;
    std::array<qsizetype, keptFieldCount> kept_{};
    QList<qsizetype> dropped_;
    QString lastStyle_;
    std::optional<QMap<QString, QString>> lastFields_;
    std::array<QStringView, keptFieldCount> lastFieldValues_;
};

}  // namespace

std::pair<std::vector<Captions::ImportedCue>, QString> readASS(QStringView text, ScriptLosses* losses)
{
    std::vector<Captions::ImportedCue> cues;
    QString header;
    AssScript script;
    DialogueReader dialogue(script.columns());
    ScriptLosses lost;
    for (const QStringView line : text.tokenize(u'\n')) {
        switch (script.take(line)) {
        case AssScript::LineKind::dialogue: {
            bool styled = false;
            if (std::optional<Captions::ImportedCue> cue = dialogue.read(line, styled, lost.droppedColumns)) {
                cues.push_back(std::move(*cue));
                lost.styledCaptions += styled ? 1 : 0;
            } else {
                ++lost.unreadLines;
            }
            break;
        }
        case AssScript::LineKind::comment:
            ++lost.comments;
            break;
        case AssScript::LineKind::eventFormat:
            dialogue = DialogueReader(script.columns());
            [[fallthrough]];
        case AssScript::LineKind::other:
            header.append(line);
            header.append(u'\n');
            break;
        }
    }
    while (header.endsWith(QStringLiteral("\n\n")))
        header.chop(1);
    if (losses)
        *losses = lost;
    return {std::move(cues), std::move(header)};
}

}  // namespace CaptionFile
