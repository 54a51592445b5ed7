/*
 * Wraps items into rows with one piece of arithmetic, `rows`, which works on plain sizes and
 * touches no widget. Measuring and placing both go through it with the same item sizes and
 * spacing, so the height promised for a width matches the rows later laid out in that width. The
 * layout owns its items until `takeAt` hands them over.
 */
#include "ui/editor/panels/flow_layout.h"

#include <QWidget>

#include <cmath>
#include <limits>

// With widths 40, 40, 40, spacing 10 and a width of 100, the second item ends at 90 and fits; the
// third would end at 140 and starts a new row.
std::vector<FlowLayout::Row> FlowLayout::rows(const std::vector<QSizeF>& sizes, double maxWidth, double spacing)
{
    std::vector<Row> result;
    Row current;
    double x = 0;
    double y = 0;
    // Finishes the row in hand and resets the state for the next. `x` already includes the gap
    // after the last item, so that gap is taken off the row's width.
    const auto close = [&] {
        current.y = y;
        current.width = x - spacing;
        result.push_back(current);
        y += current.height + spacing;
        x = 0;
        current = Row{};
    };
    for (int index = 0; index < static_cast<int>(sizes.size()); ++index) {
        const QSizeF size = sizes[index];
        // The test for `x > 0` lets the first item in even when it is too wide; without it an
        // empty row would be closed first.
        if (x > 0 && x + size.width() > maxWidth)
            close();
        current.items.push_back({index, x});
        x += size.width() + spacing;
        current.height = std::max(current.height, size.height());
    }
    if (!current.items.empty())
        close();
    return result;
}

QSizeF FlowLayout::sizeThatFits(const std::vector<QSizeF>& sizes, std::optional<double> proposedWidth, double spacing)
{
    // An infinite width keeps the wrap test from succeeding, which gives the single row.
    const std::vector<Row> made
        = rows(sizes, proposedWidth.value_or(std::numeric_limits<double>::infinity()), spacing);
    double width = proposedWidth.value_or(0);
    if (!proposedWidth) {
        for (const Row& row : made)
            width = std::max(width, row.width);
    }
    // The last row's top plus its height leaves out the gap below it: two rows 20 high, 10 apart,
    // need 50.
    const double height = made.empty() ? 0 : made.back().y + made.back().height;
    return {width, height};
}

FlowLayout::FlowLayout(int spacing, QWidget* parent)
    : QLayout(parent)
    , spacing_(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// QLayout leaves its items to the subclass, so each is taken out and deleted here.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

// `value` gives null for an index out of range, which is how Qt's callers find the end of a
// layout.
QLayoutItem* FlowLayout::itemAt(int index) const
{
    return items_.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    return items_.takeAt(index);
}

std::vector<QSizeF> FlowLayout::itemSizes() const
{
    std::vector<QSizeF> sizes;
    sizes.reserve(items_.size());
    for (const QLayoutItem* item : items_)
        sizes.emplace_back(item->isEmpty() ? QSize() : item->sizeHint());
    return sizes;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const double inner = width - margins.left() - margins.right();
    // Rounded up so that a fractional height is not cut off.
    return static_cast<int>(std::ceil(sizeThatFits(itemSizes(), inner, spacing_).height())) + margins.top()
        + margins.bottom();
}

QSize FlowLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QSizeF size = sizeThatFits(itemSizes(), std::nullopt, spacing_);
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())))
        + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// The largest width and height among the items: the layout can narrow to one item per row, but not
// below its widest item.
QSize FlowLayout::minimumSize() const
{
    QSize widest;
    for (const QLayoutItem* item : items_)
        widest = widest.expandedTo(item->sizeHint());
    const QMargins margins = contentsMargins();
    return widest + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const std::vector<QSizeF> sizes = itemSizes();
    for (const Row& row : rows(sizes, inner.width(), spacing_)) {
        for (const Item& item : row.items) {
            // Positions are rounded only here, so rounding errors do not add up along a row.
            const QPoint corner(inner.x() + static_cast<int>(std::lround(item.x)),
                                inner.y() + static_cast<int>(std::lround(row.y)));
            items_[item.index]->setGeometry(QRect(corner, sizes[item.index].toSize()));
        }
    }
}
