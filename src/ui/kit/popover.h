#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>

class QAbstractButton;

// A floating panel next to the control that opens it, closed by a click
// outside it or by Escape. Its content is made afresh on every opening and
// dropped on closing, so a panel's view state lasts as long as one showing.
class Popover : public QFrame {
    Q_OBJECT

public:
    using Content = std::function<QWidget*(Popover& popover)>;

    explicit Popover(Content content, QWidget* parent = nullptr);

    // Opens under the anchor (above it when there is no room below), kept on
    // the anchor's screen, and goes with it when the window manager moves or
    // resizes the window; nothing when already open.
    void open(QWidget* anchor);
    // Opens, or closes when open: the action of a button that shows the
    // popover. The click on that button that closes the popover (the popup
    // sees it first) does not open it again.
    void toggle(QAbstractButton* button);
    // The content of the current showing, if open.
    QWidget* content() const { return content_; }

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void place(QWidget* anchor);
    void followAnchor();
    void focusFirstField();

    Content make_;
    QPointer<QWidget> content_;
    QPointer<QWidget> anchor_;
    QPointer<QWidget> anchorWindow_;  // watched while open
};
