/*
 * Shows the terms loaded from the account service and sends the user's agreement to them. The
 * constructor starts loadTerms(); its reply fills terms_, and showTerms() turns the blocks into
 * labels and replaces the spinner page. The Agree button, Return and Enter lead to agree(), which
 * sends the version held in terms_. A success runs the session's afterSignIn and perhaps onAgreed,
 * while a failure drops the terms and loads them again. working_ spans the request and that
 * reload, and refresh() derives the button and the spinner page from working_ and terms_.
 */
#include "ui/account/terms_agreement.h"

#include "service/account.h"
#include "ui/account/account_context.h"
#include "ui/account/form_parts.h"
#include "ui/account/inline_markdown.h"
#include "ui/account/working_button.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/spinner.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The dark rounded ground of the terms.
class TermsGround : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(shape, QColor(0, 0, 0, 64));
    }
};

// Adds mouse selection to the flags the label already has, so links in a markdown label keep
// working.
QLabel* selectable(QLabel* label)
{
    label->setWordWrap(true);
    label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    return label;
}

// Turns one block into a widget by its kind: "h" gives a bold heading with 10 pixels of space
// above, "li" a row with a bullet beside the text, and any other kind a plain paragraph. An
// unknown kind is therefore still shown.
QWidget* blockView(const Account::TermsBlock& block, const AccountContext& context, QWidget* parent)
{
    if (block.kind == u"h") {
        auto* heading = selectable(textLabel(block.text, Fonts::rounded(15, QFont::Bold), Theme::primaryText, parent));
        heading->setContentsMargins(0, 10, 0, 0);
        return heading;
    }
    QLabel* text = selectable(FormParts::markdown(block.text, 13, context, parent));
    QFont font = QApplication::font();
    font.setPixelSize(13);
    text->setFont(font);
    if (block.kind != u"li")
        return text;
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(textLabel(QStringLiteral("•"), font, Theme::primaryText, row), 0, Qt::AlignTop);
    text->setParent(row);
    layout->addWidget(text, 1);
    return row;
}

}  // namespace

TermsAgreement::TermsAgreement(const AccountContext& context, std::function<void()> onAgreed, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , onAgreed_(std::move(onAgreed))
{
    auto* layout = FormParts::column(14);
    setLayout(layout);

    auto* header = FormParts::column(4);
    header->addWidget(FormParts::title(QStringLiteral("Terms of Use"), this));
    header->addWidget(FormParts::note(
        QStringLiteral("Please read the Terms of Use. To use %1, click Agree.").arg(context.appName), this));
    layout->addLayout(header);

    area_ = new TermsGround(this);
    area_->setMinimumHeight(300);
    auto* loading = new QWidget(area_);
    auto* centre = new QVBoxLayout(loading);
    centre->addWidget(new Spinner(22, loading), 0, Qt::AlignCenter);
    // Must stay the first page, because refresh() returns to the spinner by index 0.
    area_->addWidget(loading);
    scroll_ = new QScrollArea(area_);
    // The content follows the viewport's width, so the labels wrap; the horizontal scroll bar is
    // off and could not reach wider text.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 4px 2px 4px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,70); border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    area_->addWidget(scroll_);
    layout->addWidget(area_, 1);

    error_ = new MessageLine(this);
    layout->addWidget(error_);

    auto* buttons = new QHBoxLayout;
    auto* browser = new TextButton(QStringLiteral("Open in browser"), 12, Theme::accent, this);
    auto* disagree = new CapsuleButton(QStringLiteral("Disagree"), this);
    disagree->setSize(CapsuleButton::Size::large);
    agree_ = new WorkingButton(QStringLiteral("Agree"), 64, this);
    buttons->addWidget(browser);
    buttons->addStretch(1);
    buttons->addWidget(disagree);
    buttons->addWidget(agree_);
    layout->addLayout(buttons);

    connect(browser, &QAbstractButton::clicked, this, [this] { context_.open(context_.termsUrl); });
    connect(disagree, &QAbstractButton::clicked, this, [this] { context_.session.signOut(); });
    connect(agree_, &QAbstractButton::clicked, this, [this] { agree(); });
    // The card's default action.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // The keys work when the focus is on the card or a widget inside it, and do nothing for
        // the rest of the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (agree_->isEnabled())
                agree();
        });
    }
    // Return agrees while the card holds the focus.
    setFocusPolicy(Qt::StrongFocus);
    // With terms_ still empty this selects the spinner page and disables Agree. The load comes
    // last because it uses error_ at once, and its reply uses the other widgets.
    refresh();
    loadTerms();
}

void TermsAgreement::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus();
}

// Null until the first terms are shown, and a different widget after each later load.
QWidget* TermsAgreement::blocksView() const
{
    return scroll_->widget();
}

// A failed load leaves terms_ as it was and shows the service's message, even with `keepError`,
// which only spares the old message at the start. `done` runs after either result and also when
// the card is gone, so it must check for the card itself.
void TermsAgreement::loadTerms(const bool keepError, std::function<void()> done)
{
    if (!keepError)
        error_->setError(std::nullopt);
    context_.account.loadTerms(
        [this, card = QPointer(this), done = std::move(done)](const std::variant<Account::Terms, Account::SignInError>& result) {
            if (card) {
                if (const auto* loaded = std::get_if<Account::Terms>(&result)) {
                    terms_ = *loaded;
                    showTerms();
                } else {
                    error_->setError(std::get<Account::SignInError>(result).message);
                }
                refresh();
            }
            if (done)
                done();
        });
}

// Needs terms_ to be set. The new widget has no parent until setWidget() takes ownership of it;
// that call also deletes the widget of the previous terms.
void TermsAgreement::showTerms()
{
    auto* blocks = new QWidget;
    auto* column = new QVBoxLayout(blocks);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    for (const Account::TermsBlock& block : terms_->blocks)
        column->addWidget(blockView(block, context_, blocks));
    // Takes up the spare height, so short terms stay at the top.
    column->addStretch(1);
    blocks->setAutoFillBackground(false);
    scroll_->setWidget(blocks);
    area_->setCurrentWidget(scroll_);
}

// Only the way back to the spinner is handled here; showTerms() switches to the text.
void TermsAgreement::refresh()
{
    if (!terms_)
        area_->setCurrentIndex(0);
    agree_->setWorking(working_);
    agree_->setEnabled(terms_.has_value() && !working_);
}

void TermsAgreement::agree()
{
    if (!terms_ || working_)
        return;
    working_ = true;
    error_->setError(std::nullopt);
    refresh();
    // The two callbacks are copied into the reply, so a success is carried through even if the
    // card has been deleted by then.
    context_.account.agreeToTerms(
        terms_->version, [this, card = QPointer(this), afterSignIn = context_.session.afterSignIn,
                          onAgreed = onAgreed_](const std::optional<Account::SignInError>& failure) {
            // onAgreed runs only if afterSignIn returns true. Either call may lead to the card's
            // removal, so the card is checked after them, before any member is used.
            if (!failure && afterSignIn())
                onAgreed();
            if (!card)
                return;
            if (!failure) {
                working_ = false;
                refresh();
                return;
            }
            error_->setError(failure->message);
            // Without terms the spinner returns, and the next agreement can only be for a version
            // loaded after this failure.
            terms_.reset();
            refresh();
            // working_ stays true through the reload: the refresh() in loadTerms() still finds it
            // set, and only this callback, which runs next, lowers it and makes Agree available if
            // the terms arrived.
            loadTerms(true, [card] {
                if (!card)
                    return;
                card->working_ = false;
                card->refresh();
            });
        });
}
