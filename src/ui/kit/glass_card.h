#pragma once

#include <QColor>
#include <QFrame>

// A card of frosted glass: a translucent rounded rectangle with a faint
// border, optionally tinted and outlined (a drop target under a drag).
class GlassCard : public QFrame {
    Q_OBJECT

public:
    explicit GlassCard(QWidget* parent = nullptr, int radius = 16);

    // A colour laid over the glass; a transparent one for none.
    void setTint(const QColor& tint);
    // A line stroked inside the edge in place of the faint border; a width of
    // 0 for the faint border.
    void setOutline(const QColor& color, qreal width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int radius_;
    QColor tint_ = Qt::transparent;
    QColor outline_;
    qreal outlineWidth_ = 0;
};
