#include "ui/main/about_panel.h"

#include "platform/app_version.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/crossfade.h"
#include "ui/kit/fonts.h"
#include "ui/kit/glass_card.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/main/app_icon.h"
#include "ui/main/app_name.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr std::chrono::milliseconds fadeTime(250);

}  // namespace

AboutPanel* AboutPanel::show(QWidget* window)
{
    auto* panel = window->findChild<AboutPanel*>(QString(), Qt::FindDirectChildrenOnly);
    if (!panel)
        panel = new AboutPanel(window);
    panel->cover();
    panel->raise();
    // Taken before the panel shows, the fade lies over it until it has grown in.
    if (panel->isHidden()) {
        panel->returnFocus_ = window->focusWidget();
        Crossfade::begin(panel->contentBeneath(), fadeTime, panel->card_, true);
    }
    panel->QWidget::show();
    panel->ok_->setFocus();
    return panel;
}

void AboutPanel::closeEvent(QCloseEvent* event)
{
    Crossfade::begin(contentBeneath(), fadeTime, card_, false);
    // Before the panel hides, or its focus would move on to whatever comes
    // next in the window and the user's typing would land there.
    if (returnFocus_ && returnFocus_->isVisible() && !isAncestorOf(returnFocus_))
        returnFocus_->setFocus(Qt::OtherFocusReason);
    QWidget::closeEvent(event);
}

// The window's content, which the panel covers.
QWidget* AboutPanel::contentBeneath() const
{
    auto* main = qobject_cast<QMainWindow*>(parentWidget());
    return main ? main->centralWidget() : nullptr;
}

AboutPanel::AboutPanel(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("aboutPanel"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* card = new GlassCard(this, 22);
    card->setTint(Theme::popover);
    card_ = card;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(8);

    auto* icon = new QLabel(card);
    icon->setPixmap(appIcon(64));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    const auto centred = [&](const QString& text, const QFont& font, const QColor& color) {
        QLabel* label = textLabel(text, font, color, card);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFixedWidth(300);
        column->addWidget(label, 0, Qt::AlignHCenter);
    };
    centred(appName(), Fonts::rounded(15, QFont::Bold), Theme::primaryText);
    centred(QStringLiteral("Version ") + appVersion(), Fonts::rounded(11), Theme::secondaryText);
    column->addSpacing(6);
    centred(QStringLiteral("Made by the Kelvo team.\n\nA Deaf-led prototype showing that sign language recognition "
                           "can work on any device. Not for sale."),
            Fonts::rounded(11), Theme::secondaryText);
    column->addSpacing(6);
    auto* ok = new CapsuleButton(QStringLiteral("OK"), card);
    ok->setStyle(CapsuleButton::Style::prominent);
    ok_ = ok;
    connect(ok, &CapsuleButton::clicked, this, &QWidget::close);
    column->addWidget(ok, 0, Qt::AlignHCenter);

    auto* centre = new QVBoxLayout(this);
    centre->addWidget(card, 0, Qt::AlignCenter);
    window->installEventFilter(this);
}

// Over the window's content, under its menu bar, which stays usable.
void AboutPanel::cover()
{
    const QWidget* content = contentBeneath();
    setGeometry(content ? content->geometry() : parentWidget()->rect());
}

// Plain keys are the panel's: Return and Space must not reach the window's
// run shortcuts beneath it.
bool AboutPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool AboutPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        cover();
    return QWidget::eventFilter(watched, event);
}

void AboutPanel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: close(); break;
    default: QWidget::keyPressEvent(event);
    }
}

// A click beside the card puts the panel away; one on the card does nothing.
void AboutPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!card_->geometry().contains(event->position().toPoint()))
        close();
}

void AboutPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor veil = Theme::window;
    veil.setAlpha(0xc8);
    painter.fillRect(rect(), veil);
}
