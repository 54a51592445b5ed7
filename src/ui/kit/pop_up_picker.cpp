/*
 * Lets the combo box paint itself, then draws the chevron over its right end, in the disabled
 * colour when it is disabled.
 */
#include "ui/kit/pop_up_picker.h"

#include "ui/kit/symbols.h"
#include "ui/kit/theme.h"

#include <QPainter>

void PopUpPicker::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int size = 16;
    // In a picker 100 wide the symbol spans x 78 to 94.
    Symbols::paint(painter, QRectF(width() - size - 6, 0, size, height()), u"chevron.up.chevron.down",
                   isEnabled() ? Theme::secondaryText : Theme::disabledText, size);
}
