#include "ui/main/about_panel.h"

#include "platform/app_version.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/main/app_icon.h"
#include "ui/main/app_name.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace AboutPanel {

void show(QWidget* window)
{
    auto* panel = new QDialog(window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowTitle(QStringLiteral("About ") + appName());
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(8);
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* icon = new QLabel(panel);
    icon->setPixmap(appIcon(64));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    const auto centred = [&](const QString& text, const QFont& font, const QColor& color) {
        QLabel* label = textLabel(text, font, color, panel);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setMaximumWidth(300);
        column->addWidget(label, 0, Qt::AlignHCenter);
    };
    centred(appName(), Fonts::rounded(15, QFont::Bold), Theme::primaryText);
    centred(QStringLiteral("Version ") + appVersion(), Fonts::rounded(11), Theme::secondaryText);
    column->addSpacing(6);
    centred(QStringLiteral("Made by the Kelvo team.\n\nA Deaf-led prototype showing that sign language recognition "
                           "can work on any device. Not for sale."),
            Fonts::rounded(11), Theme::secondaryText);
    column->addSpacing(6);
    auto* ok = new CapsuleButton(QStringLiteral("OK"), panel);
    ok->setStyle(CapsuleButton::Style::prominent);
    QObject::connect(ok, &CapsuleButton::clicked, panel, &QDialog::accept);
    column->addWidget(ok, 0, Qt::AlignHCenter);
    panel->open();
}

}  // namespace AboutPanel
