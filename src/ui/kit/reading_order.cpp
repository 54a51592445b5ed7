#include "ui/kit/reading_order.h"

#include <QApplication>
#include <QGridLayout>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace {

// The widgets a layout places, in the order they read.
void placedBy(const QLayout& layout, QList<QWidget*>& placed)
{
    QList<QLayoutItem*> items;
    for (int index = 0; index < layout.count(); ++index)
        items << layout.itemAt(index);
    if (const auto* grid = qobject_cast<const QGridLayout*>(&layout)) {
        const auto cell = [grid](QLayoutItem* item) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(item), &row, &column, &rows, &columns);
            return std::pair(row, column);
        };
        std::stable_sort(items.begin(), items.end(),
                         [&cell](QLayoutItem* a, QLayoutItem* b) { return cell(a) < cell(b); });
    }
    for (QLayoutItem* item : items) {
        if (QWidget* widget = item->widget())
            placed << widget;
        else if (const QLayout* inner = item->layout())
            placedBy(*inner, placed);
    }
}

// A control whose keyboard goes to a part of its own (a spin box's field)
// is one stop: its parts are not visited on their own.
bool isCompound(const QWidget& widget)
{
    const QWidget* proxy = widget.focusProxy();
    return proxy && widget.isAncestorOf(proxy);
}

void visit(QWidget* widget, QList<QWidget*>& order)
{
    order << widget;
    if (isCompound(*widget))
        return;
    QList<QWidget*> children;
    if (const QLayout* layout = widget->layout())
        placedBy(*layout, children);
    QList<QWidget*> loose;
    for (QObject* child : widget->children()) {
        auto* part = qobject_cast<QWidget*>(child);
        if (part && !part->isWindow() && !children.contains(part))
            loose << part;
    }
    std::stable_sort(loose.begin(), loose.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (QWidget* child : children + loose) {
        // A layout may hold a widget of another parent's; it is read there.
        if (child->parentWidget() == widget)
            visit(child, order);
    }
}

bool takesTab(const QWidget& widget, const QWidget& root)
{
    if (const QWidget* proxy = widget.focusProxy(); proxy && !widget.isAncestorOf(proxy))
        return false;
    const QWidget* keyboard = isCompound(widget) ? widget.focusProxy() : &widget;
    return (keyboard->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget.isEnabled()
        && widget.isVisibleTo(&root);
}

}  // namespace

namespace ReadingOrder {

QList<QWidget*> widgets(QWidget* root)
{
    QList<QWidget*> order;
    visit(root, order);
    return order;
}

bool moveFocus(QWidget* root, const bool next)
{
    const QList<QWidget*> order = widgets(root);
    // Where the keyboard is: the focus, or the compound control it is part of.
    qsizetype at = -1;
    for (QWidget* focused = QApplication::focusWidget(); focused && at < 0; focused = focused->parentWidget())
        at = order.indexOf(focused);
    const qsizetype count = order.size();
    const qsizetype step = next ? 1 : -1;
    qsizetype index = at >= 0 ? at : (next ? count - 1 : 0);
    for (qsizetype seen = 0; seen < count; ++seen) {
        index = (index + step + count) % count;
        QWidget* widget = order[index];
        if (index != at && takesTab(*widget, *root)) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

}  // namespace ReadingOrder
