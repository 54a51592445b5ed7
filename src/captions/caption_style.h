#pragma once

#include "platform/raw_enum.h"

#include <QJsonObject>
#include <QString>

#include <optional>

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
};
