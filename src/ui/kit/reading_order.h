#pragma once

#include <QList>

class QWidget;

// The order in which Tab and Shift+Tab visit the controls of a window: the
// order the screen reads in, whatever order its parts were built or rebuilt
// in. It follows the layouts that place the controls (a row left to right,
// a column top to bottom, a grid row by row, nested as built); children
// placed by hand come after those of the layout, top to bottom and left to
// right.
namespace ReadingOrder {

// `root` and every widget beneath it, in reading order.
QList<QWidget*> widgets(QWidget* root);

// Gives the keyboard to the control after (or before) the one that has it,
// among those beneath `root` that Tab may stop at, going round at the end.
// False when none may take it.
bool moveFocus(QWidget* root, bool next);

}  // namespace ReadingOrder
