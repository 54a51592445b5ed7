/*
 * Builds the welcome card as one fixed-width column: icon, titles, the rows made from steps(), a
 * note naming the service host, and a button. Everything is laid out once, in the constructor. The
 * button and the Return, Enter and Escape keys all end in the same done callback; the code here
 * doesn't hide or delete the card itself, but leaves that to the callback.
 */
#include "ui/main/welcome_card.h"

#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/symbol_icon.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/main/app_icon.h"
#include "ui/main/app_name.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is the order of the rows on the card.
const std::vector<WelcomeCard::Step>& WelcomeCard::steps()
{
    static const std::vector<Step> list{
        {QStringLiteral("person.crop.circle"), QStringLiteral("Sign in"),
         QStringLiteral("with your account from any Tovra app, or create one.")},
        {QStringLiteral("film"), QStringLiteral("Choose a video"),
         QStringLiteral("and drag a box around the person signing.")},
        {QStringLiteral("text.below.photo"), QStringLiteral("Click Start"),
         QStringLiteral("and the video plays in real time while the text fills in beside it.")},
        {QStringLiteral("square.and.arrow.down"), QStringLiteral("Save the transcript"),
         QStringLiteral("as text, or as .srt or .ass caption files with times.")},
        {QStringLiteral("slider.horizontal.below.rectangle"), QStringLiteral("Edit captions"),
         QStringLiteral("to fix words and timing while watching the video. It also opens captions made elsewhere.")},
    };
    return list;
}

// `done` is called without a check, and calling an empty std::function throws, so it must be set.
// The button and each shortcut hold their own copy.
WelcomeCard::WelcomeCard(const QString& serviceHost, std::function<void()> done, QWidget* parent)
    : GlassCard(parent, 22)
{
    setFixedWidth(600);
    // Nothing of the window behind may show through the steps.
    setTint(Theme::popover);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(36, 36, 36, 36);
    column->setSpacing(22);

    auto* icon = new QLabel(this);
    icon->setPixmap(appIcon(112));
    icon->setFixedSize(112, 112);
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    auto* title = textLabel(QStringLiteral("Welcome to ") + appName(), Fonts::rounded(26, QFont::Bold),
                            Theme::primaryText, this);
    auto* subtitle = textLabel(QStringLiteral("A written transcript of the signing in a video."),
                               Fonts::rounded(15), Theme::secondaryText, this);
    title->setAlignment(Qt::AlignCenter);
    subtitle->setAlignment(Qt::AlignCenter);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    column->addLayout(titles);

    auto* stepColumn = new QVBoxLayout;
    stepColumn->setSpacing(14);
    // The top margin adds to the column's spacing, so 22 + 6 = 28 separates the titles from the
    // first step.
    stepColumn->setContentsMargins(0, 6, 0, 0);
    for (const Step& step : steps())
        stepColumn->addWidget(stepRow(step));
    column->addLayout(stepColumn);

    auto* note = textLabel(QStringLiteral("Only the movement of the hands, face and body goes to ") + serviceHost
                               + QStringLiteral(", never the video itself. It uses the captioning time on your account."),
                           Fonts::rounded(13), Theme::secondaryText, this);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    // Narrower than the 600 - 2 * 36 = 528 inside the margins. The fixed width also settles where
    // the centred note wraps, and so its height.
    note->setFixedWidth(480);
    column->addWidget(note, 0, Qt::AlignHCenter);

    continue_ = new CapsuleButton(QStringLiteral("Continue"), this);
    continue_->setStyle(CapsuleButton::Style::prominent);
    continue_->setSize(CapsuleButton::Size::large);
    continue_->setMinimumWidth(120);
    column->addWidget(continue_, 0, Qt::AlignHCenter);

    connect(continue_, &CapsuleButton::clicked, this, [done] { done(); });
    // The window's default action while the card shows; Escape closes the
    // card as it closes any sheet.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // The keys work wherever the focus is in the window, but only while the card is visible,
        // since a shortcut is inactive when its parent widget is hidden.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [done] { done(); });
    }
}

QWidget* WelcomeCard::stepRow(const Step& step)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* symbol = new SymbolIcon(step.symbol, 17, Theme::accent, row);
    // Wider than the symbol's 17, and the same in each row, so that the texts line up whatever the
    // shape of the symbol.
    symbol->setFixedWidth(26);
    // The texts are the program's own, so a little markup is safe here.
    const QString secondary = Theme::secondaryText.name(QColor::HexArgb);
    // Escaping keeps a character such as & in a text from being read as markup. The three values
    // go into one arg() call, which fills the places in a single pass, so a "%2" inside a title
    // would stay as it is.
    auto* text = new QLabel(QStringLiteral("<b>%1</b> <span style=\"color:%2\">%3</span>")
                                .arg(step.title.toHtmlEscaped(), secondary, step.text.toHtmlEscaped()),
                            row);
    text->setTextFormat(Qt::RichText);
    text->setFont(Fonts::rounded(14));
    text->setWordWrap(true);
    // The palette colours the bold title; the rest takes its colour from the span.
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, Theme::primaryText);
    text->setPalette(palette);
    // Aligned to the top, the symbol stays beside the title when the text wraps to more lines.
    layout->addWidget(symbol, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return row;
}
