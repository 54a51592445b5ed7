#pragma once

class QWidget;

// The About panel: the icon, name and version, and the credits in small
// secondary text, centred.
namespace AboutPanel {

void show(QWidget* window);

}  // namespace AboutPanel
