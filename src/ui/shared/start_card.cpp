/*
 * Lays out a centred column of symbol, texts and button, and takes file drops on the whole card.
 * The button runs the action it was given. A drag goes through dragEnterEvent(), then either
 * dragLeaveEvent() or dropEvent(), and each of them sets the highlight through setTargeted(); a
 * drop passes its usable URLs on to onDrop_.
 */
#include "ui/shared/start_card.h"

#include "ui/kit/capsule_button.h"
#include "ui/kit/file_drops.h"
#include "ui/kit/fonts.h"
#include "ui/kit/symbols.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Handed to GlassCard as its corner radius.
constexpr int radius = 24;

// The card's symbol, as tall as its frame and as wide as the glyph.
class SymbolView : public QWidget {
public:
    SymbolView(const QString& symbol, QWidget* parent)
        : QWidget(parent)
        , symbol_(symbol)
    {
        setFixedSize(60, 60);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(painter, rect(), symbol_, Theme::accent, 52);
    }

private:
    QString symbol_;
};

}  // namespace

StartCard::StartCard(const Texts& texts, std::function<void()> action,
                     std::function<void(const QList<QUrl>&)> onDrop, QWidget* parent)
    : GlassCard(parent, radius)
    , onDrop_(std::move(onDrop))
{
    // Without this Qt sends the card no drag events at all.
    setAcceptDrops(true);
    setMinimumHeight(330);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(30, 30, 30, 30);
    stack->setSpacing(16);
    // Together with the stretch at the end this keeps the column in the middle when the card grows
    // past its minimum height.
    stack->addStretch();

    stack->addWidget(new SymbolView(texts.symbol, this), 0, Qt::AlignHCenter);

    QLabel* title = textLabel(texts.title, Fonts::rounded(22, QFont::Bold), Theme::primaryText, this);
    stack->addWidget(title, 0, Qt::AlignHCenter);

    QLabel* detail = textLabel(texts.detail, Fonts::rounded(14), Theme::secondaryText, this);
    detail->setWordWrap(true);
    detail->setAlignment(Qt::AlignHCenter);
    detail->setMaximumWidth(320);
    // A label that wraps asks for less than its width; a short text should
    // still stay on one line.
    detail->setMinimumWidth(std::min(320, detail->fontMetrics().horizontalAdvance(texts.detail) + 1));
    // Centred by stretches rather than by an alignment: a layout gives an
    // aligned label its one-line height and cuts the wrapped lines off.
    auto* detailRow = new QHBoxLayout;
    detailRow->addStretch();
    detailRow->addWidget(detail);
    detailRow->addStretch();
    stack->addLayout(detailRow);

    button_ = new CapsuleButton(texts.button, this);
    button_->setStyle(CapsuleButton::Style::prominent);
    button_->setSize(CapsuleButton::Size::large);
    button_->setLabelFont(Fonts::rounded(15, QFont::DemiBold));
    button_->setPadding(10 + Theme::buttonPadding);
    // The action is moved into the connection, which owns it from then on. It is called without a
    // test, so callers must pass a function that is not empty; the same holds for onDrop.
    connect(button_, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    stack->addWidget(button_, 0, Qt::AlignHCenter);

    stack->addWidget(textLabel(texts.hint, Fonts::rounded(12), Theme::tertiaryText, this), 0, Qt::AlignHCenter);
    stack->addStretch();
}

void StartCard::setTargeted(bool targeted)
{
    // Both looks use the same calls: off is a tint with alpha 0 and an outline of width 0, on is a
    // quarter-strength tint and an outline of 3.
    targeted_ = targeted;
    QColor tint = Theme::accent;
    tint.setAlphaF(targeted ? 0.25 : 0);
    setTint(tint);
    QColor border = Theme::accent;
    border.setAlphaF(0.9);
    setOutline(border, targeted ? 3 : 0);
}

void StartCard::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag refused here brings no later leave or drop event, so the highlight is switched on
    // only after this test.
    if (!event->mimeData()->hasUrls() || !FileDrops::copyable(*event))
        return event->ignore();
    setTargeted(true);
    FileDrops::takeAsCopy(*event);
}

void StartCard::dragLeaveEvent(QDragLeaveEvent* event)
{
    setTargeted(false);
    GlassCard::dragLeaveEvent(event);
}

void StartCard::dropEvent(QDropEvent* event)
{
    // A drop ends the drag without a leave event, so the highlight is cleared here, ahead of the
    // early return.
    setTargeted(false);
    QList<QUrl> urls = event->mimeData()->urls();
    // Keeps the order of the remaining URLs. The enter event only asked whether the data has the
    // URL type, so the list can still turn out empty here, and the drop is then ignored.
    urls.removeIf([](const QUrl& url) { return !url.isValid() || url.isEmpty(); });
    if (urls.isEmpty() || !FileDrops::copyable(*event))
        return event->ignore();
    FileDrops::takeAsCopy(*event);
    // Called last, when the event has been answered and the card is back to its normal look.
    onDrop_(urls);
}
