#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;

// The About panel: the icon, name and version, and the credits in small
// secondary text, centred, on a card in front of the window's content. It
// is a part of the window, so it can never end up behind it; OK, Return,
// Escape or a click beside the card puts it away.
class AboutPanel : public QWidget {
    Q_OBJECT

public:
    // Shows the window's panel, making it the first time.
    static AboutPanel* show(QWidget* window);

    QWidget* card() const { return card_; }
    QAbstractButton* okButton() const { return ok_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit AboutPanel(QWidget* window);
    QWidget* contentBeneath() const;
    void cover();

    QWidget* card_;
    QAbstractButton* ok_;
    // Where the keyboard was before the panel came; it goes back there.
    QPointer<QWidget> returnFocus_;
};
