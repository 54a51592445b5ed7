#pragma once

#include <QColor>

// The one place for the screens' colours and measures: a dark window, cards
// of frosted glass with a faint border, capsule buttons, an accent blue.
// Sizes are pixels.
namespace Theme {

// Colours.
inline const QColor window{0x1c, 0x1c, 0x1f};
inline const QColor card{0xff, 0xff, 0xff, 0x12};
inline const QColor cardBorder{0xff, 0xff, 0xff, 0x24};
inline const QColor popover{0x2a, 0x2a, 0x2e};
inline const QColor field{0x00, 0x00, 0x00, 0x40};
inline const QColor fieldBorder{0xff, 0xff, 0xff, 0x30};
inline const QColor primaryText{0xf2, 0xf2, 0xf5};
inline const QColor secondaryText{0xeb, 0xeb, 0xf5, 0x99};
inline const QColor tertiaryText{0xeb, 0xeb, 0xf5, 0x60};
inline const QColor disabledText{0xeb, 0xeb, 0xf5, 0x48};
inline const QColor accent{0x0a, 0x84, 0xff};
inline const QColor accentText{0xff, 0xff, 0xff};
inline const QColor glassButton{0xff, 0xff, 0xff, 0x1e};
inline const QColor glassButtonHover{0xff, 0xff, 0xff, 0x2c};
inline const QColor glassButtonDown{0xff, 0xff, 0xff, 0x14};
inline const QColor selectedSegment{0xff, 0xff, 0xff, 0x38};
inline const QColor yellow{0xff, 0xd6, 0x0a};
inline const QColor orange{0xff, 0x9f, 0x0a};
inline const QColor red{0xff, 0x45, 0x3a};
inline const QColor green{0x30, 0xd1, 0x58};
inline const QColor purple{0xbf, 0x5a, 0xf2};
inline const QColor gray{0x8e, 0x8e, 0x93};
// The ring around the control that has the keyboard: a lighter accent, so
// that it shows on the dark glass and beside the accent's own fills.
inline const QColor focusRing{0x5a, 0xb0, 0xff};

// A colour at an opacity (0…1).
inline QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Corner radii.
inline constexpr int cardRadius = 16;
inline constexpr int popoverRadius = 12;
inline constexpr int fieldRadius = 6;
inline constexpr int segmentRadius = 7;

// Control heights: the regular and the large control size.
inline constexpr int controlHeight = 26;
inline constexpr int largeControlHeight = 32;
// Space left and right of a capsule button's label.
inline constexpr int buttonPadding = 12;
// The width of the focus ring.
inline constexpr int focusRingWidth = 2;

// The usual text sizes.
inline constexpr int bodySize = 13;
inline constexpr int captionSize = 11;
inline constexpr int titleSize = 15;

}  // namespace Theme
