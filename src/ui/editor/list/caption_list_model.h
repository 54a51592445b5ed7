#pragma once

#include "captions/captions.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

class EditorModel;

// The editor's lines as rows of a list view. It follows the lines in place:
// a change of some lines signals only those rows, captions added or removed
// insert or remove rows, so the view keeps its selection and scroll place;
// nothing ever resets the list. The row painter reads the lines themselves.
class CaptionListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit CaptionListModel(const EditorModel& editor, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The text the row shows (display role).
    QVariant data(const QModelIndex& index, int role) const override;

    // The line a row shows, as last taken from the model.
    const Captions::Line& line(int row) const { return shown_[std::size_t(row)]; }
    // Where the caption a row shows is among the model's lines now, if it is
    // still there. The rows follow the model only after an operation, so a
    // click's row may count captions that the commit of the typing has just
    // removed or added before it.
    std::optional<int> lineNow(int row) const;

    // Takes the model's current lines; signals what differs from the last:
    // rows that show something else, rows inserted or removed.
    void linesChanged();
    // Repaints one row (its shown text, its playhead mark).
    void rowChanged(int row);
    // Repaints every row (the mode, the style, the spelling changed).
    void allChanged();

private:
    const EditorModel& editor_;
    std::vector<Captions::Line> shown_;
};
