#include "ui/kit/popover.h"

#include "ui/kit/theme.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int gap = 6;

}  // namespace

Popover::Popover(Content content, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint)
    , make_(std::move(content))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Popover::open(QWidget* anchor)
{
    if (isVisible())
        return;
    anchor_ = anchor;
    content_ = make_(*this);
    layout()->addWidget(content_);
    layout()->activate();
    adjustSize();
    place(anchor);
    anchorWindow_ = anchor->window();
    anchorWindow_->installEventFilter(this);
    setAttribute(Qt::WA_NoMouseReplay, false);
    show();
    focusFirstField();
}

// A popup stays where it was put: a window moved or maximised by the window
// manager (by its keys, say) would leave it off the window, or over another
// part of it.
bool Popover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == anchorWindow_ && isVisible()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // Once the window has laid out its new size.
            QMetaObject::invokeMethod(this, &Popover::followAnchor, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void Popover::followAnchor()
{
    if (!isVisible())
        return;
    if (!anchor_ || !anchor_->isVisible()) {
        close();
        return;
    }
    place(anchor_);
}

void Popover::focusFirstField()
{
    // The first control that takes the focus, in the order Tab visits them,
    // so that typing goes to the panel at once.
    for (QWidget* widget = content_->nextInFocusChain(); widget != content_ && content_->isAncestorOf(widget);
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(content_))
            return widget->setFocus(Qt::PopupFocusReason);
    }
    setFocus(Qt::PopupFocusReason);
}

void Popover::toggle(QAbstractButton* button)
{
    if (isVisible())
        close();
    else
        open(button);
}

void Popover::place(QWidget* anchor)
{
    const QSize size = sizeHint();
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2 - size.width() / 2, anchor->height() + gap));
    QRect frame(below, size);
    const QScreen* screen = anchor->screen();
    if (!screen)
        return move(frame.topLeft());
    const QRect available = screen->availableGeometry();
    if (frame.bottom() > available.bottom()) {
        const QPoint above = anchor->mapToGlobal(QPoint(0, -gap - size.height()));
        frame.moveTop(above.y());
    }
    frame.moveLeft(std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() - size.width())));
    frame.moveTop(std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() - size.height())));
    move(frame.topLeft());
}

void Popover::mousePressEvent(QMouseEvent* event)
{
    // A press outside closes the popover and is then replayed to the widget
    // under it; on the anchor that would open the popover again at once.
    const bool outside = !rect().contains(event->position().toPoint());
    if (outside && anchor_) {
        const QPoint onAnchor = anchor_->mapFromGlobal(event->globalPosition().toPoint());
        setAttribute(Qt::WA_NoMouseReplay, anchor_->rect().contains(onAnchor));
    }
    QFrame::mousePressEvent(event);
}

void Popover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (anchorWindow_)
        anchorWindow_->removeEventFilter(this);
    anchorWindow_ = nullptr;
    if (content_) {
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
    }
    emit closed();
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::popoverRadius, Theme::popoverRadius);
    painter.fillPath(shape, Theme::popover);
    painter.setPen(QPen(Theme::cardBorder, 1));
    painter.drawPath(shape);
}
