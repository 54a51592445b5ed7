#include "ui/kit/crossfade.h"

#include "ui/kit/motion.h"

#include <QApplication>
#include <QPainter>

namespace {

// A card comes from this size and goes back to it.
constexpr qreal cardStartScale = 0.96;

// The part of the window that moves: the child of the window that holds
// `within`; none when that is the window itself.
QWidget* contentOf(QWidget* within)
{
    QWidget* window = within->window();
    QWidget* content = within;
    while (content->parentWidget() && content->parentWidget() != window)
        content = content->parentWidget();
    return content == window ? nullptr : content;
}

}  // namespace

void Crossfade::begin(QWidget* within, std::chrono::milliseconds duration, QWidget* card, bool entering)
{
    const std::chrono::milliseconds paced = Motion::paced(duration);
    QWidget* content = within ? contentOf(within) : nullptr;
    if (paced.count() <= 0 || !content || !content->isVisible())
        return;
    QWidget* window = content->window();
    if (Crossfade* running = over(window)) {
        // Two changes of one moment share a fade, from the first one's picture.
        if (running->to_.isNull()) {
            if (!running->card_ && card)
                running->start(running->from_, paced, card, entering);
            return;
        }
        // From the frame on the screen now.
        running->start(running->grab(), paced, card, entering);
        return;
    }
    const QRect area(content->mapTo(window, QPoint()), content->size());
    if (area.isEmpty())
        return;
    const QPixmap from = window->grab(area);
    auto* fade = new Crossfade(window, area);
    fade->start(from, paced, card, entering);
}

Crossfade* Crossfade::over(QWidget* window)
{
    return window->findChild<Crossfade*>(QString(), Qt::FindDirectChildrenOnly);
}

Crossfade::Crossfade(QWidget* window, const QRect& area)
    : QWidget(window)
{
    setObjectName(QStringLiteral("crossfade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(area);
    motion_.setStartValue(0.0);
    motion_.setEndValue(1.0);
    // Quick at first and settling gently, as a spring without bounce.
    motion_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&motion_, &QVariantAnimation::valueChanged, this, [this] {
        // The change is laid out by the first frame: its picture is taken then.
        if (to_.isNull() && motion_.currentTime() > 0)
            takeTarget();
        update();
    });
    connect(&motion_, &QVariantAnimation::finished, this, &Crossfade::finish);
    qApp->installEventFilter(this);
    show();
    raise();
}

void Crossfade::start(const QPixmap& from, std::chrono::milliseconds duration, QWidget* card, bool entering)
{
    motion_.stop();
    from_ = from;
    to_ = QPixmap();
    card_ = card;
    entering_ = entering;
    // A card that goes is measured while it is still there.
    cardRect_ = card && !entering && card->isVisible() ? cardArea() : QRect();
    motion_.setDuration(int(duration.count()));
    motion_.start();
    raise();
    update();
}

void Crossfade::takeTarget()
{
    // The picture of what lies beneath, without this one's own.
    grabbing_ = true;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    to_ = parentWidget()->grab(geometry());
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    grabbing_ = false;
    if (card_ && entering_ && card_->isVisible())
        cardRect_ = cardArea();
}

QRect Crossfade::cardArea() const
{
    return {card_->mapTo(parentWidget(), QPoint()) - pos(), card_->size()};
}

double Crossfade::progress() const
{
    return motion_.currentValue().toDouble();
}

// The picture at an opacity; its card, if any, scaled about its centre.
void Crossfade::drawPart(QPainter& painter, const QPixmap& picture, const qreal opacity, const qreal scale) const
{
    painter.setOpacity(opacity);
    if (cardRect_.isEmpty()) {
        painter.drawPixmap(0, 0, picture);
        return;
    }
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(cardRect_));
    painter.drawPixmap(0, 0, picture);
    painter.restore();
    painter.save();
    const QPointF centre = QRectF(cardRect_).center();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    const qreal ratio = picture.devicePixelRatio();
    painter.drawPixmap(QRectF(cardRect_), picture,
                       QRectF(cardRect_.topLeft() * ratio, cardRect_.size() * ratio));
    painter.restore();
}

void Crossfade::paintEvent(QPaintEvent*)
{
    if (grabbing_)
        return;
    QPainter painter(this);
    if (to_.isNull()) {
        painter.drawPixmap(0, 0, from_);
        return;
    }
    const qreal t = progress();
    const qreal scale = cardStartScale + (1 - cardStartScale) * t;
    if (entering_) {
        painter.drawPixmap(0, 0, from_);
        drawPart(painter, to_, t, scale);
    } else {
        painter.drawPixmap(0, 0, to_);
        drawPart(painter, from_, 1 - t, cardStartScale + 1 - scale);
    }
}

// Input is never held back: the first press ends the fade, and the press
// goes on to the widget it was meant for.
bool Crossfade::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin: finish(); break;
    case QEvent::Resize:
        if (watched == parentWidget())
            finish();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void Crossfade::finish()
{
    if (!parentWidget())
        return;
    qApp->removeEventFilter(this);
    motion_.stop();
    hide();
    // Out of the window at once, so that the next change makes a fade of its own.
    setParent(nullptr);
    deleteLater();
}
