#pragma once

#include "transcribe/app_mode.h"

#include <QWidget>

#include <functional>

// The header's two-segment switch between transcription and caption
// editing: the segment of the current mode is filled with the accent
// colour. A click sets the mode, also the mode already chosen; Tab reaches
// the switch and Left and Right choose a mode.
class ModeSwitch : public QWidget {
    Q_OBJECT

public:
    ModeSwitch(std::function<AppMode()> mode, std::function<void(AppMode)> setMode, QWidget* parent = nullptr);

    // The rectangle of a segment (0 transcription, 1 editing), for clicks and tests.
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int segmentWidth(int index) const;

    std::function<AppMode()> mode_;
    std::function<void(AppMode)> setMode_;
};
