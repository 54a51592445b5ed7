#pragma once

#include <QColor>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

// A system symbol standing alone, in a colour, centred in a square of its
// pixel size; it may pulse, fading out a little and back, for as long as it
// is shown.
class SymbolIcon : public QWidget {
    Q_OBJECT

public:
    SymbolIcon(const QString& symbol, int pixelSize, const QColor& color, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    void setPulsing(bool pulsing);
    // The pulse is running.
    bool pulsing() const { return pulse_.state() == QAbstractAnimation::Running; }
    // How strongly the symbol is drawn now, 1 when still.
    qreal strength() const;

    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refreshPulse();

    QVariantAnimation pulse_;
    bool pulseWanted_ = false;
    QString symbol_;
    int size_;
    QColor color_;
};
