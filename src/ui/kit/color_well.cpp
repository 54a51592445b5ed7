#include "ui/kit/color_well.h"

#include "ui/kit/fonts.h"
#include "ui/kit/theme.h"

#include <QColorDialog>
#include <QPainter>
#include <QPainterPath>

#include <memory>

namespace {

constexpr int swatchWidth = 28;
constexpr int gap = 8;

}  // namespace

ColorWell::ColorWell(const QString& title, Pick pick, QWidget* parent)
    : KeyboardButton(parent)
    , title_(title)
    , pick_(std::move(pick))
{
    setFont(Fonts::rounded(Theme::bodySize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
    connect(this, &QAbstractButton::clicked, this, &ColorWell::openChooser);
}

void ColorWell::setTitle(const QString& title)
{
    if (title_ == title)
        return;
    title_ = title;
    setAccessibleName(title);
    updateGeometry();
    update();
}

void ColorWell::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void ColorWell::openChooser()
{
    if (chooser_)
        return chooser_->raise();
    // A popover is no parent for a window of its own: the chooser would go
    // with it. It belongs to the window the popover stands over.
    QWidget* owner = window();
    while (owner->windowType() == Qt::Popup && owner->parentWidget())
        owner = owner->parentWidget()->window();
    chooser_ = new QColorDialog(color_, owner);
    chooser_->setOption(QColorDialog::DontUseNativeDialog);
    chooser_->setWindowTitle(title_);
    chooser_->setAttribute(Qt::WA_DeleteOnClose);
    // Every colour the user tries shows at once, as the chooser of the
    // platform the screens follow does, also once the well is gone.
    const auto tried = std::make_shared<bool>(false);
    connect(chooser_, &QColorDialog::currentColorChanged, chooser_, [pick = pick_, tried](const QColor& color) {
        if (!color.isValid())
            return;
        *tried = true;
        pick(color);
    });
    // Cancel takes back every colour tried.
    connect(chooser_, &QDialog::rejected, chooser_, [pick = pick_, tried, before = color_] {
        if (*tried && before.isValid())
            pick(before);
    });
    chooser_->open();
}

QSize ColorWell::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(title_) + gap + swatchWidth, Theme::controlHeight};
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(isEnabled() ? Theme::primaryText : Theme::disabledText);
    const int textWidth = fontMetrics().horizontalAdvance(title_);
    painter.drawText(QRect(0, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, title_);

    const QRectF well(textWidth + gap + 0.5, 3.5, swatchWidth - 1, height() - 7);
    QPainterPath shape;
    shape.addRoundedRect(well, 5, 5);
    QColor fill = color_;
    if (!isEnabled())
        fill.setAlphaF(0.35);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(isDown() ? Theme::primaryText : Theme::fieldBorder, 1));
    painter.drawPath(shape);
    paintFocusMark(painter, well.adjusted(-0.5, -0.5, 0.5, 0.5), 5.5);
}
