/*
 * Keeps the event column lists and the header text that writing a script needs, and follows a
 * script line by line for reading. The header ends with the same Format line that the standard
 * columns give, so written events and their declared columns stay in step. A reader passes lines
 * to take() in file order, because the section, the style flags and the columns carry over from
 * one line to the next.
 */
#include "captions/ass_script.h"

#include "platform/numbers.h"
#include "platform/white_space.h"

const QStringList& AssScript::standardColumns()
{
    static const QStringList columns{
        QStringLiteral("Layer"), QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Style"),
        QStringLiteral("Name"), QStringLiteral("MarginL"), QStringLiteral("MarginR"), QStringLiteral("MarginV"),
        QStringLiteral("Effect"), QStringLiteral("Text"),
    };
    return columns;
}

const QStringList& AssScript::substationColumns()
{
    static const QStringList columns = [] {
        QStringList substation = standardColumns();
        // Relies on "Layer" being the first standard column; the other names and their order stay
        // shared.
        substation.front() = QStringLiteral("Marked");
        return substation;
    }();
    return columns;
}

QString AssScript::standardFormatLine()
{
    return QStringLiteral("Format: ") + standardColumns().join(QStringLiteral(", "));
}

QString AssScript::header(const QString& title, double width, double height, const QStringList& defaultStyle)
{
    // The style values are joined as given, so they must follow the order of the Format line above
    // them, from Fontname to Encoding. The text ends inside [Events] with a line break, so event
    // lines can be appended directly.
    return QStringLiteral("[Script Info]\n; Made by Kelvo\nTitle: ") + title
           + QStringLiteral("\nScriptType: v4.00+\nPlayResX: ") + QString::number(roundedToInteger(width))
           + QStringLiteral("\nPlayResY: ") + QString::number(roundedToInteger(height))
           + QStringLiteral("\nWrapStyle: 0\nScaledBorderAndShadow: yes\n\n[V4+ Styles]\n"
                            "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                            "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                            "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
                            "Style: Default,")
           + defaultStyle.join(u',') + QStringLiteral("\n\n[Events]\n") + standardFormatLine() + u'\n';
}

namespace {

// Whether the text lower-cased begins with `prefix` (lower-case ASCII). Only
// ASCII letters lower-case to ASCII letters here; Qt's case-insensitive
// comparison would also let "ſ" stand for "s".
bool startsWithLowered(QStringView text, QStringView prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c) != prefix[i].unicode())
            return false;
    }
    return true;
}

}  // namespace

AssScript::LineKind AssScript::take(QStringView line)
{
    const QStringView trimmed = trimmedSpacesAndTabs(line);
    if (trimmed.startsWith(u'[')) {
        // The length check turns the prefix test into a whole match. Any other bracketed line ends
        // the events section.
        inEvents_ = trimmed.size() == 8 && startsWithLowered(trimmed, u"[events]");
        // Once seen, a style section stays noted for the rest of the script.
        substationStyles_ = substationStyles_ || (trimmed.size() == 11 && startsWithLowered(trimmed, u"[v4 styles]"));
        advancedStyles_ = advancedStyles_ || (trimmed.size() == 12 && startsWithLowered(trimmed, u"[v4+ styles]"));
    }
    if (!inEvents_)
        return LineKind::other;
    if (startsWithLowered(trimmed, u"format:")) {
        columns_.clear();
        // Empty pieces are dropped: "Format: Start,,End" gives two columns, Start and End.
        for (const QStringView piece : trimmed.sliced(7).split(u',', Qt::SkipEmptyParts))
            columns_.append(trimmedSpacesAndTabs(piece).toString());
        return LineKind::eventFormat;
    }
    // Unlike "Format:", the event keywords must match in letter case.
    if (trimmed.startsWith(u"Dialogue:"))
        return LineKind::dialogue;
    if (trimmed.startsWith(u"Comment:"))
        return LineKind::comment;
    return LineKind::other;
}
