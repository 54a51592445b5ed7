#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>

// A row of mutually exclusive segments in one rounded track; the chosen one
// stands out. Tab reaches it (a click leaves the focus where it was, like the
// buttons), and Left and Right choose the segment beside the chosen one.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedControl(const QStringList& segments = {}, QWidget* parent = nullptr);

    void setSegments(const QStringList& segments);
    const QStringList& segments() const { return segments_; }
    // -1 for none.
    int currentIndex() const { return current_; }
    // Shows a choice without reporting it.
    void setCurrentIndex(int index);
    void setFont(const QFont& font);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The rectangle of one segment, for clicks and tests.
    QRect segmentRect(int index) const;

signals:
    // The user chose a segment.
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int segmentAt(const QPoint& point) const;
    int naturalWidth(int index) const;
    void choose(int index);

    QStringList segments_;
    int current_ = -1;
    QFont font_;
};
