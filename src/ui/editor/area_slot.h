#pragma once

#include <QColor>
#include <QWidget>

// A place in the editor's layout kept for a part of the screen that fills
// it later (the video area, the timing section): it takes its room in the
// layout and shows an empty surface of its colour until that part moves in.
class AreaSlot : public QWidget {
    Q_OBJECT

public:
    AreaSlot(const QString& name, const QColor& surface, int radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor surface_;
    int radius_;
};
