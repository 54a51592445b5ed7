#include "captions/caption_style_metrics.h"

#include "captions/caption_fonts.h"
#include "platform/numbers.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double maxSize = 20;
constexpr int maxLines = 10;

}  // namespace

double CaptionStyleMetrics::drawnSize(const CaptionStyle& style)
{
    return std::isnan(style.size) ? 0 : std::clamp(style.size, 0.0, maxSize);
}

int CaptionStyleMetrics::drawnLines(const CaptionStyle& style)
{
    return std::clamp(style.lines, 0, maxLines);
}

int CaptionStyleMetrics::fontPixelSize(const CaptionStyle& style, double width, double height)
{
    const double side = std::clamp(std::min(width, height), 0.0, maxPictureSide);
    return int(roundedToInteger(side * drawnSize(style) / 100));
}

double CaptionStyleMetrics::linePitch(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return double(roundedToInteger((metrics.ascent() + metrics.descent() + metrics.leading()) * 1.12));
}

QFont CaptionStyle::resolvedFont(double pixelSize) const
{
    QFont resolved(CaptionFonts::installedFamily(font));
    // Qt has no font of size 0; the smallest size stands in for it.
    resolved.setPixelSize(std::max(1, int(roundedToInteger(pixelSize))));
    resolved.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    // Unhinted outlines give the same advances and metrics on every machine,
    // so line breaks and picture sizes do not depend on the display settings.
    resolved.setHintingPreference(QFont::PreferNoHinting);
    return resolved;
}

double CaptionStyle::barHeight(double width, double height) const
{
    if (placement == Placement::onVideo)
        return 0;
    const int fs = CaptionStyleMetrics::fontPixelSize(*this, width, height);
    const double pitch = CaptionStyleMetrics::linePitch(resolvedFont(fs));
    return std::ceil(0.9 * fs + CaptionStyleMetrics::drawnLines(*this) * pitch);
}
