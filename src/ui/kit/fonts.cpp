/*
 * Builds the fonts through sized(), which gives them the same pixel sizing and antialiasing. The
 * symbol family is looked up on the first call of symbols() and kept for the rest of the run. Qt's
 * font database needs a QGuiApplication, so one must exist by then.
 */
#include "ui/kit/fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace {

// The icon font is not one fontconfig offers by family to every program, so
// it is loaded from its file once.
QString symbolFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
        // A failed load gives an id without families; the plain name then lets an installed font
        // match. That result is kept too, so loading is not tried again.
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
    }();
    return family;
}

QFont sized(const QString& family, int pixelSize, QFont::Weight weight)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace

namespace Fonts {

QFont rounded(int pixelSize, QFont::Weight weight)
{
    return sized(QStringLiteral("Quicksand"), pixelSize, weight);
}

QFont mono(int pixelSize, QFont::Weight weight)
{
    QFont font = sized(QStringLiteral("DejaVu Sans Mono"), pixelSize, weight);
    // Should the family be missing, this steers Qt towards another fixed-width font.
    font.setStyleHint(QFont::Monospace);
    return font;
}

QFont symbols(int pixelSize)
{
    QFont font = sized(symbolFamily(), pixelSize, QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace Fonts
