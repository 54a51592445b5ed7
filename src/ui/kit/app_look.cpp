/*
 * Builds the dark look from a proxy over Fusion that alters menu marks, a palette and a style
 * sheet, which apply() installs together with the default font. The palette colours what the base
 * style paints itself, while the sheet restyles fields, combo boxes, sliders and tool tips and
 * marks focused check boxes. Both take most of their colours from Theme, so a change there reaches
 * them at the next apply(); a few greys and the slider handle's fill are literals here.
 */
#include "ui/kit/app_look.h"

#include "ui/kit/fonts.h"
#include "ui/kit/theme.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace {

// Fusion draws an empty box beside every unticked item of a menu that can be
// ticked; the desktop's menus mark only the chosen item and leave the
// others bare, their text still lined up after the mark's column.
class MenuMarkStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // Every kind of control passes through drawControl, so the cast, which gives null for
        // another option type, has to succeed before checkType is read.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item && item->checkType != QStyleOptionMenuItem::NotCheckable
            && !item->checked) {
            // The option is const and belongs to the caller, so the change is made on a copy. The
            // copy keeps menuHasCheckableItems and the other fields, from which the base style
            // still works out the mark's column.
            QStyleOptionMenuItem bare(*item);
            bare.checkType = QStyleOptionMenuItem::NotCheckable;
            bare.state &= ~State_Off;
            return QProxyStyle::drawControl(element, &bare, painter, widget);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Formats a colour for a style sheet with alpha as an integer from 0 to 255, so a half-clear white
// becomes rgba(255,255,255,128).
QString rgba(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, Theme::window);
    palette.setColor(QPalette::WindowText, Theme::primaryText);
    palette.setColor(QPalette::Base, QColor(0x26, 0x26, 0x2a));
    palette.setColor(QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x30));
    palette.setColor(QPalette::Text, Theme::primaryText);
    palette.setColor(QPalette::PlaceholderText, Theme::tertiaryText);
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
    palette.setColor(QPalette::ButtonText, Theme::primaryText);
    palette.setColor(QPalette::Highlight, Theme::accent);
    palette.setColor(QPalette::HighlightedText, Theme::accentText);
    palette.setColor(QPalette::ToolTipBase, Theme::popover);
    palette.setColor(QPalette::ToolTipText, Theme::primaryText);
    palette.setColor(QPalette::Link, Theme::accent);
    // setColor without a group writes to all colour groups, so these disabled entries must come
    // after the general ones or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, Theme::disabledText);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Theme::disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Theme::disabledText);
    return palette;
}

// The nine values fill %1 to %9 by position, so a new one belongs at the end of the arg list or
// the rules must be renumbered. Sizes in the rules depend on each other: the slider's 4 px groove
// plus 6 px of negative margin on both sides gives the 16 px handle, and a focused handle keeps
// that size as 12 px plus two 2 px borders.
QString styleSheet()
{
    const QString field = rgba(Theme::field);
    const QString border = rgba(Theme::fieldBorder);
    const QString text = rgba(Theme::primaryText);
    const QString disabled = rgba(Theme::disabledText);
    const QString accent = rgba(Theme::accent);
    const QString popover = rgba(Theme::popover);
    const QString glass = rgba(Theme::glassButton);
    const QString focus = rgba(Theme::focusRing);
    return QStringLiteral(
               "QLineEdit { background: %1; border: 1px solid %2; border-radius: %7px; padding: 3px 6px;"
               " color: %3; selection-background-color: %5; }"
               "QLineEdit:focus { border: 1px solid %5; }"
               "QComboBox { background: %8; border: 1px solid %2; border-radius: %7px; padding: 3px 24px 3px 10px;"
               " color: %3; min-height: 18px; }"
               "QComboBox:disabled { color: %4; }"
               "QComboBox::drop-down { border: none; width: 20px; }"
               "QComboBox::down-arrow { image: none; width: 0; }"
               "QComboBox QAbstractItemView { background: %6; border: 1px solid %2; color: %3;"
               " selection-background-color: %5; outline: none; padding: 4px; }"
               // The focus ring two pixels wide, the padding one less to keep the size.
               "QComboBox:focus { border: 2px solid %9; padding: 2px 23px 2px 9px; }"
               "QSlider::groove:horizontal { height: 4px; background: %2; border-radius: 2px; }"
               "QSlider::sub-page:horizontal { background: %5; border-radius: 2px; }"
               "QSlider::handle:horizontal { background: #f2f2f5; width: 16px; height: 16px; margin: -6px 0;"
               " border-radius: 8px; }"
               "QSlider::handle:horizontal:disabled { background: %4; }"
               "QSlider::handle:horizontal:focus { border: 2px solid %9; width: 12px; height: 12px; }"
               "QCheckBox:focus { border: 2px solid %9; border-radius: 4px; }"
               "QToolTip { background: %6; color: %3; border: 1px solid %2; padding: 4px; }")
        .arg(field, border, text, disabled, accent, popover, QString::number(Theme::fieldRadius), glass, focus);
}

}  // namespace

namespace AppLook {

void apply(QApplication& application)
{
    // The application takes ownership of the proxy, and the proxy of the Fusion style inside it,
    // so neither is deleted here.
    application.setStyle(new MenuMarkStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    application.setPalette(darkPalette());
    application.setFont(Fonts::rounded(Theme::bodySize));
    application.setStyleSheet(styleSheet());
}

}  // namespace AppLook
