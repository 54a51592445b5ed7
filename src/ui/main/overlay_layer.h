#pragma once

#include <QPointer>
#include <QWidget>

// One layer over the main window's content, filling it: the place where a
// part of the window (the account gate, the update prompt, the engine glow)
// lays its content. It shows while it is wanted and has content; an empty
// layer, or one whose content has hidden itself, never stands in the way of
// the user.
class OverlayLayer : public QWidget {
    Q_OBJECT

public:
    explicit OverlayLayer(const QString& name, QWidget* parent = nullptr);

    // Takes the widget over; none empties the layer.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    void setWanted(bool wanted);
    bool wanted() const { return wanted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QPointer<QWidget> content_;
    bool wanted_ = false;
};
