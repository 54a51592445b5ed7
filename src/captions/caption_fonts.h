#pragma once

#include <QString>

// Caption styles name their fonts by the families of the platform the styles
// were first made on ("SF Pro Rounded", "Helvetica Neue", …); stored styles
// keep those names. This maps each name to the closest family installed
// here, checked once, because Qt would silently fall back to some other font.
namespace CaptionFonts {

// The installed family that stands for a style's font name (exact,
// case-sensitive). A name it does not know is treated as "Helvetica Neue";
// where no stand-in is installed, the system font's family.
QString installedFamily(const QString& styleFont);

}  // namespace CaptionFonts
