#include "captions/ass_script.h"
#include "captions/caption_file.h"

#include "platform/white_space.h"

#include <QList>
#include <QRegularExpression>

namespace CaptionFile {

namespace {

// Cuts at "," into as many fields as there are columns; the last field keeps
// the rest of the line, commas and all.
QList<QStringView> fieldsOf(QStringView rest, qsizetype columns)
{
    QList<QStringView> fields;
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
    if (!tags.contains(u"c&H"))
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

QString plainCueText(QStringView text)
{
    QString plain = withoutOverrides(text);
    if (plain.contains(u'\\')) {
        plain.replace(QStringLiteral("\\N"), QStringLiteral("\n"));
        plain.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        plain.replace(QStringLiteral("\\h"), QStringLiteral(" "));
    }
    return trimmedSpacesAndTabs(plain).toString();
}

std::optional<Captions::ImportedCue> dialogueCue(QStringView line, const QStringList& columns)
{
    if (columns.isEmpty())
        return std::nullopt;
    QStringView rest = trimmedSpacesAndTabs(line).sliced(9);
    while (rest.startsWith(u' '))
        rest = rest.sliced(1);
    const QList<QStringView> fields = fieldsOf(rest, columns.size());
    if (fields.size() != columns.size())
        return std::nullopt;
    const qsizetype startColumn = columns.indexOf(QStringLiteral("Start"));
    const qsizetype endColumn = columns.indexOf(QStringLiteral("End"));
    const qsizetype textColumn = columns.indexOf(QStringLiteral("Text"));
    if (startColumn < 0 || endColumn < 0 || textColumn < 0)
        return std::nullopt;
    const std::optional<double> start = parseTime(fields[startColumn]);
    const std::optional<double> end = start ? parseTime(fields[endColumn]) : std::nullopt;
    if (!start || !end)
        return std::nullopt;

    auto [tags, text] = leadingTags(fields[textColumn]);
    LineInfo info;
    info.color = takeColor(tags);
    if (!tags.isEmpty())
        info.assTags = tags;
    const qsizetype styleColumn = columns.indexOf(QStringLiteral("Style"));
    if (styleColumn >= 0)
        info.assStyle = trimmedSpacesAndTabs(fields[styleColumn]).toString();
    QMap<QString, QString> kept;
    for (const char16_t* name : {u"Layer", u"Name", u"MarginL", u"MarginR", u"MarginV", u"Effect"}) {
        const qsizetype column = columns.indexOf(QStringView(name));
        if (column >= 0)
            kept.insert(QString::fromUtf16(name), fields[column].toString());
    }
    info.assFields = std::move(kept);

    Captions::ImportedCue cue;
    cue.start = *start;
    cue.end = *end > *start ? *end : *start;
    cue.text = plainCueText(text);
    cue.info = std::move(info);
    return cue;
}

}  // namespace

std::pair<std::vector<Captions::ImportedCue>, QString> readASS(QStringView text)
{
    std::vector<Captions::ImportedCue> cues;
    QString header;
    AssScript script;
    for (const QStringView line : text.tokenize(u'\n')) {
        switch (script.take(line)) {
        case AssScript::LineKind::dialogue:
            if (std::optional<Captions::ImportedCue> cue = dialogueCue(line, script.columns()))
                cues.push_back(std::move(*cue));
            break;
        case AssScript::LineKind::comment:
            break;
        case AssScript::LineKind::eventFormat:
        case AssScript::LineKind::other:
            header.append(line);
            header.append(u'\n');
            break;
        }
    }
    while (header.endsWith(QStringLiteral("\n\n")))
        header.chop(1);
    return {std::move(cues), std::move(header)};
}

}  // namespace CaptionFile
