#pragma once

#include "ui/editor/list/caption_row_delegate.h"
#include "ui/kit/glass_card.h"

#include <functional>
#include <optional>

class CaptionListModel;
class EditorModel;
class QListView;
class QWidget;
class StyleStore;

// Every caption of the document as one row under a header, on glass. A click
// on a row hands the row to `onSelect` (which commits the typing and selects
// in the model); the list shows the model's selection and scrolls to it, and
// while the video plays it keeps the caption being shown in the middle.
class CaptionList : public GlassCard {
    Q_OBJECT

public:
    CaptionList(EditorModel& editor, const StyleStore& store, std::function<void(std::optional<int>)> onSelect,
                QWidget* parent = nullptr);

    // Reactions to the model, each run after the operation that caused it.
    void linesChanged();
    void selectionChanged();
    void playheadChanged();
    // The shown text of the selected row (its typing).
    void typingChanged();
    // The mode, the style or the spelling answers.
    void lookChanged(bool advanced);
    // Whether the list keeps a row and a half however short of height the
    // screen is (at the window's designed size), or gives up all its rows
    // before a control is cut (in a smaller window).
    void setRowsKept(bool kept);

    QListView* view() const { return view_; }
    CaptionListModel* rows() const { return rows_; }
    // The rectangle of a row in the view's viewport, for clicks.
    QRect rowRect(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelection();
    void revealSelection();
    void updateLook();
    void repaintChangedRows(const CaptionRowDelegate::Look& before);

    EditorModel& editor_;
    const StyleStore& store_;
    std::function<void(std::optional<int>)> onSelect_;
    CaptionListModel* rows_;
    CaptionRowDelegate* delegate_;
    QListView* view_;
    QWidget* endHeader_;
    QWidget* speedHeader_;
    bool advanced_ = false;
    bool updatingRows_ = false;
    // The last caption selected and not yet brought into view: its row may
    // come after the selection (a caption added after the last one).
    std::optional<int> revealRow_;
};
