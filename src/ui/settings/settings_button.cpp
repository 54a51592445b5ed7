/*
 * Lays a small dot over the upper right corner of a gear button while a version is on offer. The
 * button sits in a layout, but the dot is placed by hand, so refresh sets its position and
 * stacking too. The dot, tool tip and accessible name follow from a single versionOnOffer result,
 * read at construction and again on either of the two update signals.
 */
#include "ui/settings/settings_button.h"

#include "service/updates.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/theme.h"
#include "ui/update/update_offer.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int dotSide = 11;
constexpr int dotShift = 3;

class Dot : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Theme::accent);
        painter.setPen(QPen(QColor(0, 0, 0, 102), 1));
        // The outline is centred on the path, so half a pixel is taken off each side to keep it
        // inside the widget: at 11 pixels the ellipse is 10 wide and its 1-pixel line just reaches
        // the edges.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

}  // namespace

SettingsButton::SettingsButton(Updates& updates, QWidget* parent)
    : QWidget(parent)
    , updates_(updates)
{
    auto* layout = new QHBoxLayout(this);
    // Room for the dot, which stands out of the button's corner.
    layout->setContentsMargins(0, dotShift, dotShift, dotShift);
    button_ = new CapsuleButton(QStringLiteral("Settings"), this);
    button_->setSymbol(QStringLiteral("gearshape"));
    button_->setSize(CapsuleButton::Size::large);
    layout->addWidget(button_);
    dot_ = new Dot(this);
    dot_->setFixedSize(dotSide, dotSide);
    // A click on the dot goes to the button beneath it.
    dot_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(button_, &CapsuleButton::clicked, this, &SettingsButton::clicked);

    auto& pump = ReactionPump::shared();
    pump.attach(&updates_, &Updates::stateChanged, this, [this] { refresh(); });
    pump.attach(&updates_, &Updates::skippedChanged, this, [this] { refresh(); });
    refresh();
}

bool SettingsButton::dotShown() const
{
    // isHidden reads the dot's own flag, whereas isVisible would also be false whenever the window
    // is not shown.
    return !dot_->isHidden();
}

void SettingsButton::refresh()
{
    const std::optional<QString> version = versionOnOffer(updates_);
    dot_->setVisible(version.has_value());
    // Puts the dot flush with the right edge: with a size hint 103 wide it starts at 92 and ends
    // at 103, which is 3 pixels beyond the button.
    dot_->move(sizeHint().width() - dotSide, 0);
    dot_->raise();
    button_->setToolTip(version ? QStringLiteral("Version ") + *version
                                      + QStringLiteral(" is available: see Settings > Updates (Ctrl+,)")
                                : QStringLiteral("Transcript, account and updates (Ctrl+,)"));
    button_->setAccessibleName(version ? QStringLiteral("Settings, update available") : QStringLiteral("Settings"));
}
