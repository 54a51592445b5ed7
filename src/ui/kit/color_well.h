#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

#include <QColorDialog>

// A titled swatch of a colour; pressing it opens a colour chooser (without
// opacity) whose choice is reported by `picked`. Takes no keyboard focus.
class ColorWell : public QAbstractButton {
    Q_OBJECT

public:
    explicit ColorWell(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    const QString& title() const { return title_; }
    // Shows a colour without reporting it.
    void setColor(const QColor& color);
    const QColor& color() const { return color_; }
    // The chooser while it is open.
    QColorDialog* chooser() const { return chooser_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void picked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openChooser();

    QString title_;
    QColor color_;
    QPointer<QColorDialog> chooser_;
};
