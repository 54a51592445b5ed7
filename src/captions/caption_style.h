#pragma once

#include "captions/roll_state.h"
#include "platform/raw_enum.h"

#include <QFont>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// How captions look, wherever they are shown or written.
struct CaptionStyle {
    enum class Placement { bar, onVideo };
    enum class Background { box, shadow, outline, plain };
    enum class Align { left, center };

    static constexpr std::array<RawCase<Placement>, 2> placements{{
        {Placement::bar, u"bar"},
        {Placement::onVideo, u"onVideo"},
    }};
    static constexpr std::array<RawCase<Background>, 4> backgrounds{{
        {Background::box, u"box"},
        {Background::shadow, u"shadow"},
        {Background::outline, u"outline"},
        {Background::plain, u"plain"},
    }};
    static constexpr std::array<RawCase<Align>, 2> aligns{{
        {Align::left, u"left"},
        {Align::center, u"center"},
    }};

    // A named look the user picks from; the name is its identity.
    struct Look {
        QString name;
        Placement placement = Placement::onVideo;
        Background background = Background::outline;
        QString textColor;
        QString boxColor;
        double boxOpacity = 0.75;
        QString font;

        friend bool operator==(const Look& a, const Look& b) { return a.name == b.name; }
    };

    Placement placement = Placement::onVideo;
    Background background = Background::outline;
    QString font = QStringLiteral("SF Pro Rounded");
    bool bold = true;
    double size = 5.5;  // percent of the picture's shorter side
    int lines = 2;      // lines of text shown at once
    std::optional<bool> roll;  // roll-up; absent counts as off
    Align align = Align::center;
    QString textColor = QStringLiteral("FFFFFF");
    QString boxColor = QStringLiteral("000000");
    double boxOpacity = 0.75;
    double clearAfter = 4.0;  // seconds a caption stays after its last word

    friend bool operator==(const CaptionStyle&, const CaptionStyle&) = default;

    // Every key but "roll" is required; a missing key, a wrong type or an
    // unknown enumeration text fails the whole read.
    static std::optional<CaptionStyle> fromJson(const QJsonValue& json);
    // Fails when a number is NaN or infinite.
    std::optional<QJsonObject> toJson() const;

    // The font of this style at a size in pixels, from the installed family
    // that stands for `font`; semibold when `bold`.
    QFont resolvedFont(double pixelSize) const;

    // The height in pixels of the bar added under a picture of this size;
    // 0 on the video.
    double barHeight(double width, double height) const;

    // Draws the caption text due at one moment into a picture as wide as the
    // video: over the video, or as the bar under it (its height then is
    // barHeight). `color` overrides textColor; `roll` moves, fades and colours
    // roll-up captions. Nothing when the video is smaller than 2 × 2 pixels,
    // when there is nothing to draw on the video, or when the picture would
    // be too large to make. Safe on any thread while the application lives.
    std::optional<QImage> render(const QString& text, double width, double height,
                                 const std::optional<QString>& color = std::nullopt,
                                 const std::optional<RollState>& roll = std::nullopt) const;

    // Greedy line breaking at spaces; "\n" starts a new line. A word wider
    // than maxWidth stays whole on a line of its own. With one line of text
    // at a time a line also holds at most 32 characters.
    static std::vector<QStringList> wrap(const QString& text, const QFont& font, int lines,
                                         double maxWidth);
};
