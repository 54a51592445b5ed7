#pragma once

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

#include <optional>

class CaptionListModel;
class EditorModel;

// Paints one caption of the list: its number, start, in Advanced mode its
// end and reading speed, a mark of its signer or colour, its text (bold
// while the playhead is in it) and a mark when it has a misspelt word. The
// line at the playhead gets a yellow background unless it is selected.
class CaptionRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // What every row is painted with besides its line.
    struct Look {
        bool advanced = false;
        QString styleTextColor = QStringLiteral("FFFFFF");
        double playhead = 0;
        std::optional<int> lineAtPlayhead;
    };

    // Left and right of a row's cells, and between them; the header uses
    // the same.
    static constexpr int padding = 18;
    static constexpr int spacing = 10;
    static constexpr int rowHeight = 28;

    CaptionRowDelegate(EditorModel& editor, const CaptionListModel& rows, QObject* parent = nullptr);

    void setLook(const Look& look) { look_ = look; }
    const Look& look() const { return look_; }
    // Whether a row is painted otherwise with the current look than with
    // `before`, so that a move of the playhead repaints only those rows.
    bool rowLookChanged(const Look& before, int row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    EditorModel& editor_;
    const CaptionListModel& rows_;
    Look look_;
    QFont mono_;
    QFont name_;
    QFont text_;
    QFont boldText_;
    QFont symbol_;
};
