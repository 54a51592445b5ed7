#pragma once

#include <QWidget>

class GlassCard;
class Updates;
class UpdateWindow;

// Brings an offered version to the user: opens the update window in the
// middle of the main window over a dimmed backdrop that takes every click,
// when a version neither skipped nor put off is on offer and no run is
// under way, and keeps it there until the window closes itself. Hidden (and
// then taking no room and no clicks) whenever it has nothing to show.
class UpdatePrompt : public QWidget {
    Q_OBJECT

public:
    explicit UpdatePrompt(Updates& updates, QWidget* parent = nullptr);

    // A transcription run is under way: the window waits, hidden.
    void setBusy(bool busy);
    // The prompt is on screen (not while the welcome card shows).
    void setPresent(bool present);

    UpdateWindow* window() const { return window_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Opens the window when the watched value has just become true.
    void watch(bool comingOnScreen);
    void refresh();

    Updates& updates_;
    GlassCard* card_;
    UpdateWindow* window_;
    bool busy_ = false;
    bool present_ = false;
    bool watched_ = false;
};
