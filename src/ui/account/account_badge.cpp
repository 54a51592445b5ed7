/*
 * Draws a flat button of a symbol and one line of text, and opens a menu from it. The account's
 * signals lead to refresh(), which rebuilds text, tooltip and visibility from the account's
 * present state; sizeHint() and paintEvent() then work from that text alone. The menu is built
 * anew for each click, so its figures are those of that moment.
 */
#include "ui/account/account_badge.h"

#include "service/account.h"
#include "ui/shared/minutes_text.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/symbols.h"
#include "ui/kit/theme.h"

#include <QMenu>
#include <QPainter>
#include <QTextDocument>

namespace {

constexpr int symbolSize = 15;
constexpr int gap = 5;

}  // namespace

AccountBadge::AccountBadge(Account& account, std::function<void()> signOut, QWidget* parent)
    : KeyboardButton(parent)
    , account_(account)
    , signOut_(std::move(signOut))
{
    setFont(Fonts::rounded(12, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto& pump = ReactionPump::shared();
    pump.attach(&account_, &Account::stateChanged, this, [this] { refresh(); });
    pump.attach(&account_, &Account::minutesLimitChanged, this, [this] { refresh(); });
    pump.attach(&account_, &Account::minutesUsedChanged, this, [this] { refresh(); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = makeMenu();
        // popup() returns at once, so the menu has to delete itself. As a child of the badge it
        // would otherwise stay until the badge goes, one more for each click.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(mapToGlobal(QPoint(0, height())));
    });
    // The signals report changes only; this call sets the state the badge starts with.
    refresh();
}

void AccountBadge::refresh()
{
    const AccountState state = account_.state();
    const bool shown = state.kind == AccountState::Kind::signedIn && !state.text.isEmpty();
    QString label = state.text;
    // No value means that there is no figure to show, and the name stands alone.
    if (const std::optional<double> left = account_.minutesLeft())
        label += QStringLiteral(" · ") + minutesText(*left) + QStringLiteral(" left");
    setText(shown ? label : QString());
    // A tooltip that looks like markup is drawn as markup; the name must show as it is.
    const QString tip = shown ? QStringLiteral("Signed in as %1").arg(state.text) : QString();
    setToolTip(Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip, Qt::WhiteSpaceNoWrap) : tip);
    setVisible(shown);
    // The size policy is fixed and sizeHint() depends on the text, so the layout must be told to
    // ask again. A longer name would otherwise be cut off.
    updateGeometry();
    update();
}

QMenu* AccountBadge::makeMenu()
{
    // The badge owns the menu; a caller that doesn't delete it leaves it to the badge's end.
    auto* menu = new QMenu(this);
    const std::optional<double> limit = account_.minutesLimit();
    // A limit without a known rest counts as 0 left; no limit at all gives "Unlimited".
    const QString time = limit ? minutesText(account_.minutesLeft().value_or(0)) + QStringLiteral(" left of ")
            + minutesText(*limit)
                               : QStringLiteral("Unlimited");
    menu->addAction(time)->setEnabled(false);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Sign out"), this, [this] { signOut_(); });
    return menu;
}

QSize AccountBadge::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A text 100 wide gives 15 + 5 + 100 + 4 = 124. paintEvent() starts the text at 20, which
    // leaves it 104, 4 more than it needs. A change to the spacing must be made in both places.
    return {symbolSize + gap + metrics.horizontalAdvance(text()) + 4, Theme::controlHeight};
}

void AccountBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = Theme::secondaryText;
    if (isDown())
        colour.setAlphaF(colour.alphaF() * 0.6);
    // Dividing by 2.0 keeps the half: at a height of 28 the symbol starts at 6.5.
    const QRectF symbol(0, (height() - symbolSize) / 2.0, symbolSize, symbolSize);
    Symbols::paint(painter, symbol, u"person.crop.circle", colour, symbolSize);
    painter.setPen(colour);
    painter.setFont(font());
    painter.drawText(QRectF(symbolSize + gap, 0, width() - symbolSize - gap, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    paintFocusMark(painter, QRectF(rect()), Theme::fieldRadius);
}
