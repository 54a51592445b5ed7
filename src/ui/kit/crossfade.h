#pragma once

#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <chrono>

// The motion of a window whose content changes what it shows: a card or a
// layer that comes or goes, a screen that gives way to another. Laid over
// the content, it shows what was there and fades to what is there now; a
// card may also grow in from a little smaller, or shrink away. It is drawn
// from two pictures taken once, so a frame costs two copies whatever the
// content; the real widgets beneath answer from the first moment: it takes
// no clicks, and a press of any key or button ends it at once. A change
// during a fade starts from what is on the screen.
class Crossfade : public QWidget {
    Q_OBJECT

public:
    // Called before the change. `within`: any widget of the window's content
    // (the whole content below the window's frame moves). `card`: a card
    // that comes (`entering`) or goes with the change.
    static void begin(QWidget* within, std::chrono::milliseconds duration, QWidget* card = nullptr,
                      bool entering = true);
    // The fade running over a window, or none.
    static Crossfade* over(QWidget* window);

    // 0 at the start of the fade, 1 at its end.
    double progress() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Crossfade(QWidget* window, const QRect& area);
    void start(const QPixmap& from, std::chrono::milliseconds duration, QWidget* card, bool entering);
    void takeTarget();
    QRect cardArea() const;
    void drawPart(QPainter& painter, const QPixmap& picture, qreal opacity, qreal scale) const;
    void finish();

    QPixmap from_;
    QPixmap to_;
    QVariantAnimation motion_;
    QPointer<QWidget> card_;
    bool entering_ = true;
    QRect cardRect_;
    bool grabbing_ = false;
};
