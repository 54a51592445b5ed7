#include "captions/caption_fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace {

const QString helveticaNeue = QStringLiteral("Helvetica Neue");

// Stand-ins in order of preference; an empty list means the system font.
const QHash<QString, QStringList>& standIns()
{
    static const QHash<QString, QStringList> table{
        {QStringLiteral("SF Pro Rounded"), {QStringLiteral("Quicksand"), QStringLiteral("Comfortaa")}},
        {QStringLiteral("SF Pro"), {}},
        {helveticaNeue, {QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans")}},
        {QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Georgia"), {QStringLiteral("DejaVu Serif")}},
        {QStringLiteral("Avenir Next"), {}},
    };
    return table;
}

QString firstInstalled(const QStringList& families)
{
    for (const QString& family : families) {
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// Asking the font database is slow next to drawing a caption, and the answer
// does not change while the program runs. Built once, safely from any thread.
const QHash<QString, QString>& installedFamilies()
{
    static const QHash<QString, QString> families = [] {
        QHash<QString, QString> result;
        for (auto it = standIns().cbegin(); it != standIns().cend(); ++it)
            result.insert(it.key(), firstInstalled(it.value()));
        return result;
    }();
    return families;
}

}  // namespace

QString CaptionFonts::installedFamily(const QString& styleFont)
{
    const QHash<QString, QString>& families = installedFamilies();
    const auto found = families.constFind(styleFont);
    return found != families.cend() ? *found : families.value(helveticaNeue);
}
