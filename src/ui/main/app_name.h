#pragma once

#include <QString>

// The application's name as the window title, the header, the menus, the
// welcome card and the quit question show it.
QString appName();
