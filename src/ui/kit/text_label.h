#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

// A label of plain text (never rich text: texts may come from files or the
// user) in a font and colour.
QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);
