#include "ui/editor/list/caption_list_model.h"

#include "editor/editor_model.h"

#include <algorithm>
#include <cstdlib>

CaptionListModel::CaptionListModel(const EditorModel& editor, QObject* parent)
    : QAbstractListModel(parent)
    , editor_(editor)
    , shown_(editor.document().lines())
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

// How many rows at the start and at the end of two lists show the same.
struct AlikeAtEnds {
    std::size_t head = 0;
    std::size_t tail = 0;
};

AlikeAtEnds alikeAtEnds(const std::vector<Captions::Line>& before, const std::vector<Captions::Line>& after)
{
    const std::size_t common = std::min(before.size(), after.size());
    AlikeAtEnds alike;
    while (alike.head < common && showsTheSame(before[alike.head], after[alike.head]))
        ++alike.head;
    while (alike.tail < common - alike.head
           && showsTheSame(before[before.size() - 1 - alike.tail], after[after.size() - 1 - alike.tail]))
        ++alike.tail;
    return alike;
}

}  // namespace

void CaptionListModel::linesChanged()
{
    const std::vector<Captions::Line>& lines = editor_.document().lines();
    // The rows alike at both ends stay; the ones between change, and the
    // difference in count is inserted or removed at the end of those.
    const auto [head, tail] = alikeAtEnds(shown_, lines);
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
    const std::vector<Captions::Line>& lines = editor_.document().lines();
    // The rows before and after the captions the commit changed show the
    // same captions, those after moved by as many as it added or removed:
    // of two alike, only their places tell which was clicked.
    const auto [head, tail] = alikeAtEnds(shown_, lines);
    if (std::size_t(row) < head)
        return row;
    if (std::size_t(row) >= shown_.size() - tail)
        return row + int(lines.size()) - int(shown_.size());
    // Among the changed ones a caption is known by its own words, their times
    // and text (its number, its first word's index and its end on screen
    // follow from the captions around it); one that a new caption cut in two,
    // by its first part, which starts where it did.
    const Segment& shown = shown_[std::size_t(row)].seg;
    const auto nearest = [&](const auto& matches) {
        std::optional<int> found;
        for (int i = 0; i < int(lines.size()); ++i) {
            if (matches(lines[std::size_t(i)].seg) && (!found || std::abs(i - row) < std::abs(*found - row)))
                found = i;
        }
        return found;
    };
    if (const std::optional<int> same = nearest([&](const Segment& caption) {
            return caption.start == shown.start && caption.end == shown.end && caption.text == shown.text;
        }))
        return same;
    return nearest([&](const Segment& caption) { return caption.start == shown.start; });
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
