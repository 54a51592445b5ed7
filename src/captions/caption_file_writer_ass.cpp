/*
 * Turns the document's cues into the text of an ASS script. The header is either one kept from an
 * imported script, mended where dialogue could not follow it, or a new one built from the caption
 * style; a Dialogue line per exported cue comes after it. The header has to be settled first,
 * because examining it decides which form of the first event field the dialogue lines use. Values
 * kept with a cue win over the defaults, so an imported script keeps its fields when written
 * again.
 */
#include "captions/ass_script.h"
#include "captions/caption_file_writer.h"
#include "captions/caption_style.h"

#include "platform/numbers.h"
#include "platform/time_texts.h"
#include "platform/white_space.h"

#include <algorithm>
#include <cmath>

namespace {

// Lower bound for the three margins; it takes effect for font sizes below 18, where nine tenths of
// the size falls under it.
constexpr int shortestMargin = 16;

// Style values go without the "&" that assColor puts last. One character is cut unchecked, so pass
// only a colour that ends in it.
QString withoutClosingAmpersand(QString color)
{
    color.chop(1);
    return color;
}

// The numbers follow the numeric keypad: 2 is bottom centre, 5 the middle, 8 top centre.
int alignment(Captions::Position position, std::optional<double> customHeight)
{
    switch (position) {
    case Captions::Position::bottom:
        return 2;
    case Captions::Position::middle:
        return 5;
    case Captions::Position::top:
        return 8;
    case Captions::Position::custom:
        break;
    }
    if (!customHeight)
        return 2;
    // Both bounds are exclusive: 0.2 gives 8, while 0.33 itself already gives 5 and 0.67 gives 2.
    return *customHeight < 0.33 ? 8 : *customHeight < 0.67 ? 5 : 2;
}

// Event fields are cut at commas and lines at line breaks when read, so a
// kept value holding either would shift every field after it.
QString fieldValue(QString value)
{
    for (QChar& c : value) {
        if (c == u',' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return value;
}

void trimBlankLinesAtEnd(QStringList& lines)
{
    while (!lines.isEmpty() && trimmedSpacesAndTabs(lines.last()).isEmpty())
        lines.removeLast();
}

// The dialogue lines written after a kept header follow the standard
// columns, or those of SubStation Alpha v4 after a header of that older form
// (which stays that form throughout), so the header must leave a reader in
// [Events] with those columns. A header that does not (another section after
// [Events], none at all, other columns) keeps everything else and gets
// [Events] with the Format line of those columns at its end.
QString headerForDialogue(QString header, bool& substation)
{
    // With a line feed at the end, the last piece of the split is always empty and can be dropped,
    // and the first dialogue line starts on a line of its own.
    if (!header.endsWith(u'\n'))
        header.append(u'\n');
    QStringList lines = header.split(u'\n');
    lines.removeLast();  // after the final line break

    AssScript script;
    for (const QString& line : lines)
        script.take(line);
    // Set before the early return, since the caller needs it for a header that stays unchanged
    // too.
    substation = script.isSubstation();
    if (script.readsWrittenEvents())
        return header;

    // A second pass sorts the lines by section. Old [Events] headings and Format lines are
    // dropped, because new ones are written below; other lines of that section are kept and moved
    // after the new Format line.
    QStringList outside;
    QStringList events;
    AssScript sections;
    for (const QString& line : lines) {
        const AssScript::LineKind kind = sections.take(line);
        // Asked after take(), so a heading counts by the section it opens.
        if (!sections.inEvents())
            outside.append(line);
        else if (kind == AssScript::LineKind::other && !trimmedSpacesAndTabs(line).startsWith(u'['))
            events.append(line);
    }
    trimBlankLinesAtEnd(outside);
    trimBlankLinesAtEnd(events);
    QString mended = outside.join(u'\n');
    if (!outside.isEmpty())
        mended += QStringLiteral("\n\n");
    mended += QStringLiteral("[Events]\nFormat: ") + script.writtenColumns().join(QStringLiteral(", ")) + u'\n';
    for (const QString& line : events)
        mended += line + u'\n';
    return mended;
}

// A kept value wins even when it is empty; the fallback serves only when the name is missing. The
// fallback is added as it is, so the caller must clean it of commas and line breaks.
void appendField(QString& line, const SharedLineInfo& info, QStringView name, QStringView fallback)
{
    if (info && info->assFields && !info->assFields->isEmpty()) {
        const auto it = info->assFields->constFind(name.toString());
        if (it != info->assFields->constEnd()) {
            line += fieldValue(*it);
            return;
        }
    }
    line += fallback;
}

void appendDialogueText(QString& line, const Captions::Cue& cue)
{
    QString tags;
    if (cue.info) {
        // The reader takes the first colour out of the leading tags, so it is put back here, ahead
        // of the rest. FF8000 becomes "{\c&H000080FF&}".
        if (cue.info->color)
            tags = QStringLiteral("\\c") + assColor(*cue.info->color, 0);
        if (cue.info->assTags)
            tags += *cue.info->assTags;
    }
    if (!tags.isEmpty())
        line += u'{' + tags + u'}';
    // Braces would be read back as an override block and a line feed would end the event, so
    // "a{b}" is written as "a(b)" and a line feed as "\N".
    const QStringView text = cue.text;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'{' && c != u'}' && c != u'\n')
            continue;
        line += text.sliced(copied, i - copied);
        line += c == u'{' ? u"(" : c == u'}' ? u")" : u"\\N";
        copied = i + 1;
    }
    line += text.sliced(copied);
}

// The order of the fields must match the Format line. The text comes last because only the last
// field may hold commas.
void appendDialogueLine(QString& text, const Captions::Cue& cue, bool keptStyles, bool substation)
{
    const SharedLineInfo& info = cue.info;
    text += u"Dialogue: ";
    if (substation)
        text += u"Marked=0";
    else
        appendField(text, info, u"Layer", u"0");
    text += u',';
    text += assTimeText(cue.start);
    text += u',';
    text += assTimeText(cue.end);
    text += u',';
    // A kept style name has meaning only beside the kept header that defines it.
    if (keptStyles && info && info->assStyle)
        text += fieldValue(*info->assStyle);
    else
        text += u"Default";
    text += u',';
    const QString speaker = info && info->speaker ? fieldValue(*info->speaker) : QString();
    appendField(text, info, u"Name", speaker);
    for (const char16_t* const margin : {u"MarginL", u"MarginR", u"MarginV"}) {
        text += u',';
        appendField(text, info, margin, u"0");
    }
    text += u',';
    appendField(text, info, u"Effect", u"");
    text += u',';
    appendDialogueText(text, cue);
    text += u'\n';
}

}  // namespace

QString Captions::assText(const CaptionStyle& style, const QString& title, const std::optional<QString>& header,
                          double hold, double width, double height) const
{
    bool substation = false;
    // The member height is the custom caption position; the parameter of the same name is the
    // video's height.
    QString text = header ? headerForDialogue(*header, substation)
                          : assHeader(style, effectivePosition(style), this->height, title, width, height);
    const bool perLine = !header && style.lines == 1;
    const std::vector<Cue> cues = exportCues(perLine, hold);
    text.reserve(text.size() + qsizetype(cues.size()) * 96);
    for (const Cue& cue : cues)
        appendDialogueLine(text, cue, header.has_value(), substation);
    return text;
}

QString assHeader(const CaptionStyle& style, Captions::Position position, std::optional<double> customHeight,
                  const QString& title, double videoWidth, double videoHeight)
{
    // The size is a percentage of the shorter side, so portrait and landscape videos get equal
    // text: 5 at 1920 by 1080 gives 54.
    const qint64 fs = roundedToInteger(std::min(videoHeight, videoWidth) * style.size / 100);
    const bool bar = style.placement == CaptionStyle::Placement::bar;
    const bool boxed = bar || style.background == CaptionStyle::Background::box;
    const double backTransparency = bar ? 0
                                    : style.background == CaptionStyle::Background::box ? 1 - style.boxOpacity
                                                                                          : 0.5;
    const QString back = withoutClosingAmpersand(assColor(style.boxColor, backTransparency));
    qint64 outline = 0;
    // Whole-number division, with limits chosen so the steps meet: size 54 gives 9 for a box and 4
    // for an outline, and 12 / 6 equals the minimum of 2.
    if (boxed)
        outline = fs >= 12 ? fs / 6 : 2;
    else if (style.background == CaptionStyle::Background::outline)
        outline = fs >= 24 ? fs / 12 : 2;
    qint64 shadow = 0;
    if (style.background == CaptionStyle::Background::shadow)
        shadow = fs >= 18 ? fs / 18 : 1;
    const QString margin = QString::number(std::max<qint64>(shortestMargin, qint64(0.9 * double(fs))));

    // Values are matched to the style's columns by position alone. With border style 3 the outline
    // colour fills the box, hence the back colour there.
    const QStringList values{
        style.font.startsWith(u"SF") ? QStringLiteral("Arial") : style.font,
        QString::number(fs),
        withoutClosingAmpersand(assColor(style.textColor, 0)),
        QStringLiteral("&H000000FF"),
        boxed ? back : QStringLiteral("&H00000000"),
        back,
        style.bold ? QStringLiteral("-1") : QStringLiteral("0"),
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("0"),
        QString::number(boxed ? 3 : 1),
        QString::number(outline),
        QString::number(shadow),
        QString::number(alignment(position, customHeight)),
        margin, margin, margin,
        QStringLiteral("1"),
    };
    return AssScript::header(title, videoWidth, videoHeight, values);
}

QString assColor(QStringView hex, double transparency)
{
    QString digits;
    for (const QChar c : hex) {
        const char16_t u = c.unicode();
        const bool isHexDigit = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (isHexDigit && digits.size() < 6)
            digits.append(c.toUpper());
    }
    while (digits.size() < 6)
        digits.append(u'0');
    // NaN passes through clamp unchanged, so it is caught first and counts as opaque.
    const double clamped = std::isnan(transparency) ? 0 : std::clamp(transparency, 0.0, 1.0);
    const QString alpha = QStringLiteral("%1").arg(roundedToInteger(clamped * 255), 2, 16, QChar(u'0')).toUpper();
    // The byte order is blue, green, red: "#12ab" is padded to 12AB00 and at transparency 0 gives
    // "&H0000AB12&".
    return QStringLiteral("&H") + alpha + digits.sliced(4, 2) + digits.sliced(2, 2) + digits.sliced(0, 2) + u'&';
}
