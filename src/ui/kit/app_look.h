#pragma once

class QApplication;

// Gives the whole program its dark look: the palette, the default font and
// the look of the standard controls (fields, pop-up menus, sliders, tool
// tips) that the screens use beside the kit's own widgets.
namespace AppLook {

void apply(QApplication& application);

}  // namespace AppLook
