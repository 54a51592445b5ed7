/*
 * Builds one phrase for each kind of loss that occurred, in a fixed order and with its own
 * singular or plural, and joins the phrases as a list in running text.
 */
#include "editor/losses_text.h"

namespace {

QString counted(const int count, const QString& one, const QString& many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

// "a", "a and b", "a, b and c"
QString namesText(QStringList names)
{
    // The list must hold at least one name, as takeLast() takes one unconditionally; lossesText()
    // therefore needs at least one loss.
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

}  // namespace

QString lossesText(const CaptionFile::ScriptLosses& losses)
{
    QStringList parts;
    if (losses.comments > 0)
        parts << counted(losses.comments, QStringLiteral("comment line"), QStringLiteral("comment lines"));
    if (losses.unreadLines > 0)
        parts << counted(losses.unreadLines, QStringLiteral("line it can't read"), QStringLiteral("lines it can't read"));
    if (losses.tooShort > 0)
        parts << counted(losses.tooShort, QStringLiteral("caption too short to show"),
                         QStringLiteral("captions too short to show"));
    if (losses.styledCaptions > 0)
        parts << QStringLiteral("the styling tags of ")
                     + counted(losses.styledCaptions, QStringLiteral("caption"), QStringLiteral("captions"));
    // One column gives "the Layer column", two give "the Layer and Effect columns".
    if (const qsizetype columns = losses.droppedColumns.size(); columns > 0)
        parts << QStringLiteral("the ") + namesText(losses.droppedColumns)
                     + (columns == 1 ? QStringLiteral(" column") : QStringLiteral(" columns"));
    return namesText(parts);
}
