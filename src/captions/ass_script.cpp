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

QString AssScript::standardFormatLine()
{
    return QStringLiteral("Format: ") + standardColumns().join(QStringLiteral(", "));
}

QString AssScript::header(const QString& title, double width, double height, const QStringList& defaultStyle)
{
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

AssScript::LineKind AssScript::take(QStringView line)
{
    const QStringView trimmed = trimmedSpacesAndTabs(line);
    if (trimmed.startsWith(u'['))
        inEvents_ = trimmed.compare(u"[events]", Qt::CaseInsensitive) == 0;
    if (!inEvents_)
        return LineKind::other;
    if (trimmed.startsWith(u"format:", Qt::CaseInsensitive)) {
        columns_.clear();
        for (const QStringView piece : trimmed.sliced(7).split(u',', Qt::SkipEmptyParts))
            columns_.append(trimmedSpacesAndTabs(piece).toString());
        return LineKind::eventFormat;
    }
    if (trimmed.startsWith(u"Dialogue:"))
        return LineKind::dialogue;
    if (trimmed.startsWith(u"Comment:"))
        return LineKind::comment;
    return LineKind::other;
}
