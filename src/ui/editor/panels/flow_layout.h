#pragma once

#include <QLayout>
#include <QList>
#include <QSizeF>

#include <optional>
#include <vector>

// Lines its items up in rows, left to right, starting a new row when the
// next item would not fit the width. Items keep their ideal sizes: one wider
// than the row gets a row of its own and is never shrunk, and the items of a
// row share its top edge.
class FlowLayout : public QLayout {
    Q_OBJECT

public:
    struct Item {
        int index = 0;  // of the item among the layout's items
        double x = 0;   // within the row

        friend bool operator==(const Item&, const Item&) = default;
    };
    struct Row {
        std::vector<Item> items;
        double y = 0;
        double width = 0;
        double height = 0;

        friend bool operator==(const Row&, const Row&) = default;
    };

    // The rows of items of these sizes in a width, `spacing` apart both
    // within and between rows.
    static std::vector<Row> rows(const std::vector<QSizeF>& sizes, double maxWidth, double spacing);
    // The size the items need: the proposed width when there is one (without
    // one all items form one row) and the height of the rows.
    static QSizeF sizeThatFits(const std::vector<QSizeF>& sizes, std::optional<double> proposedWidth,
                               double spacing);

    explicit FlowLayout(int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSizeF> itemSizes() const;

    int spacing_;
    QList<QLayoutItem*> items_;
};
