/*
 * Swaps the button's title for a centred spinner while work runs. title_ keeps the words while the
 * label is empty, and setWorking(false) puts them back.
 */
#include "ui/account/working_button.h"

#include "ui/kit/spinner.h"
#include "ui/kit/theme.h"

WorkingButton::WorkingButton(const QString& title, const int width, QWidget* parent)
    : CapsuleButton(title, parent)
    , title_(title)
    , spinner_(new Spinner(14, this))
{
    setStyle(Style::prominent);
    setSize(Size::large);
    // `width` is the room for the title alone; the padding on both sides is added to it.
    setFixedWidth(width + 2 * Theme::buttonPadding);
    spinner_->hide();
}

void WorkingButton::setTitle(const QString& title)
{
    title_ = title;
    // A title set during work is only stored, and appears when the work ends.
    if (!working_)
        setLabel(title_);
}

void WorkingButton::setWorking(const bool working)
{
    working_ = working;
    setLabel(working ? QString() : title_);
    spinner_->setVisible(working);
}

void WorkingButton::resizeEvent(QResizeEvent* event)
{
    CapsuleButton::resizeEvent(event);
    const QSize size = spinner_->sizeHint();
    // Half the spare room goes on each side: a spinner 14 wide in a button 100 wide starts at 43.
    spinner_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}
