#pragma once

#include <QAbstractButton>
#include <QColor>

class QPainter;
class QPainterPath;

// The base of the screens' own buttons, toggles, tabs and tiles: Tab and
// Shift+Tab stop at it and it shows the focus mark; Space, Return and Enter
// press it, before any shortcut of the screen that uses those keys. A click
// leaves the keyboard where it was, so that pressing a button never takes
// it from the field the user was typing in.
class KeyboardButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit KeyboardButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The focus mark along the button's outline while it has the keyboard.
    void paintFocusMark(QPainter& painter, const QPainterPath& outline, const QColor& color = QColor()) const;
    void paintFocusMark(QPainter& painter, const QRectF& bounds, qreal radius, const QColor& color = QColor()) const;
};
