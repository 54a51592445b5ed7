#include "ui/editor/caption_list_model.h"

#include "editor/editor_model.h"

#include <algorithm>
#include <cstdlib>

CaptionListModel::CaptionListModel(const EditorModel& editor, QObject* parent)
    : QAbstractListModel(parent)
    , editor_(editor)
    , shown_(editor.lines())
{
}

int CaptionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant CaptionListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return editor_.displayText(shown_[std::size_t(index.row())]);
}

namespace {

// Whether a row shows the same: its number and the first word it starts at
// follow from the rows before it and say nothing of the row itself.
bool showsTheSame(const Captions::Line& a, const Captions::Line& b)
{
    return a.start == b.start && a.end == b.end && a.text == b.text && a.info == b.info;
}

}  // namespace

void CaptionListModel::linesChanged()
{
    const std::vector<Captions::Line>& lines = editor_.lines();
    // The rows alike at both ends stay; the ones between change, and the
    // difference in count is inserted or removed at the end of those.
    const std::size_t common = std::min(shown_.size(), lines.size());
    std::size_t head = 0;
    while (head < common && showsTheSame(shown_[head], lines[head]))
        ++head;
    std::size_t tail = 0;
    while (tail < common - head && showsTheSame(shown_[shown_.size() - 1 - tail], lines[lines.size() - 1 - tail]))
        ++tail;
    const int first = int(head);
    const int oldEnd = int(shown_.size() - tail);
    const int newEnd = int(lines.size() - tail);

    if (newEnd < oldEnd) {
        beginRemoveRows({}, newEnd, oldEnd - 1);
        shown_ = lines;
        endRemoveRows();
    } else if (newEnd > oldEnd) {
        beginInsertRows({}, oldEnd, newEnd - 1);
        shown_ = lines;
        endInsertRows();
    } else {
        shown_ = lines;
    }
    // Rows after an insertion or a removal show new numbers.
    const int changedEnd = newEnd == oldEnd ? newEnd : int(lines.size());
    const int last = std::min(changedEnd, int(lines.size())) - 1;
    if (first <= last)
        emit dataChanged(index(first), index(last));
}

std::optional<int> CaptionListModel::lineNow(const int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    // A caption's own words, their times and text, say which it is; its
    // number, its first word's index and its end on screen follow from the
    // captions around it. Of two alike, the one nearer the row is meant.
    const Segment& shown = shown_[std::size_t(row)].seg;
    const std::vector<Captions::Line>& lines = editor_.lines();
    std::optional<int> found;
    for (int i = 0; i < int(lines.size()); ++i) {
        const Segment& caption = lines[std::size_t(i)].seg;
        const bool same = caption.start == shown.start && caption.end == shown.end && caption.text == shown.text;
        if (same && (!found || std::abs(i - row) < std::abs(*found - row)))
            found = i;
    }
    return found;
}

void CaptionListModel::rowChanged(int row)
{
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row), index(row));
}

void CaptionListModel::allChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}
