/*
 * Builds the styled labels, fields and hint box that account forms are laid out from, together
 * with a status line and a text-only button. The functions take a parent and return a ready
 * widget, and the larger ones are put together from the smaller: labelledField from caption and
 * field, senderHint from markdown and note. MessageLine and TextButton keep state between calls
 * and derive their look from it, the first in refresh and the second while painting.
 */
#include "ui/account/form_parts.h"

#include "platform/white_space.h"
#include "ui/account/account_context.h"
#include "ui/account/inline_markdown.h"
#include "ui/kit/fonts.h"
#include "ui/kit/symbol_icon.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The orange box behind the sender hint.
class HintBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A copy takes the 12% opacity, so the theme's own orange stays opaque for the icon.
        QColor fill = Theme::orange;
        fill.setAlphaF(0.12);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(shape, fill);
    }
};

}  // namespace

namespace FormParts {

QLabel* title(const QString& text, QWidget* parent, const int size)
{
    return textLabel(text, Fonts::rounded(size, QFont::Bold), Theme::primaryText, parent);
}

QLabel* note(const QString& text, QWidget* parent, const int size, const QColor& color)
{
    // The default argument is an invalid QColor, which stands for the secondary text colour.
    QLabel* label = textLabel(text, Fonts::rounded(size), color.isValid() ? color : Theme::secondaryText, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    return textLabel(text, Fonts::rounded(12, QFont::DemiBold), Theme::primaryText, parent);
}

QLineEdit* field(QWidget* parent, const bool secure)
{
    auto* edit = new QLineEdit(parent);
    edit->setFont(Fonts::rounded(14));
    edit->setFixedHeight(Theme::largeControlHeight);
    if (secure)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// The parent is passed separately because the column may not be installed on a widget yet. Only
// the field is returned; the caption stays reachable through the layout.
QLineEdit* labelledField(QVBoxLayout* column, const QString& text, QWidget* parent, const bool secure,
                         const bool spaceAbove)
{
    if (spaceAbove)
        column->addSpacing(6);
    column->addWidget(caption(text, parent));
    QLineEdit* edit = field(parent, secure);
    column->addWidget(edit);
    return edit;
}

QLabel* markdown(const QString& text, const int size, const AccountContext& context, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    const QString link = Theme::accent.name();
    // Link colour comes from this style rule, while the palette below colours the remaining text.
    // The text itself can be joined on as HTML because inlineMarkdownHtml escapes whatever isn't
    // one of its marks.
    label->setText(QStringLiteral("<style>a { color: %1; }</style>").arg(link) + inlineMarkdownHtml(text));
    label->setFont(Fonts::rounded(size));
    label->setWordWrap(true);
    // With this off, the label emits linkActivated instead of opening the address itself, which
    // lets the context decide.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Tab stops at a text only for its links, which Return then follows.
    label->setFocusPolicy(label->text().contains(QStringLiteral("<a ")) ? Qt::TabFocus : Qt::NoFocus);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::primaryText);
    label->setPalette(palette);
    // The context is captured by reference and must outlive the label; the connection ends with
    // the label.
    QObject::connect(label, &QLabel::linkActivated, label,
                     [&context](const QString& address) { context.open(QUrl(address)); });
    return label;
}

QWidget* senderHint(const AccountContext& context, const QString& more, QWidget* parent)
{
    auto* box = new HintBox(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(new SymbolIcon(QStringLiteral("envelope.badge"), 16, Theme::orange, box), 0, Qt::AlignTop);
    auto* texts = column(3);
    // The address is a setting; a sign in it must not turn into a mark.
    QString address = context.senderAddress;
    // The backslash has to come first: later in the list it would double the backslashes just put
    // before other marks. "a_b_c" becomes "a\_b\_c" and shows as typed, where unescaped it would
    // lose its underscores and show an emphasised b.
    for (const QChar mark : {u'\\', u'*', u'_', u'`', u'[', u']'})
        address.replace(mark, QStringLiteral("\\") + mark);
    texts->addWidget(markdown(QStringLiteral("Look for an email from **") + address + QStringLiteral("**"), 13,
                              context, box));
    texts->addWidget(note(more, box, 12));
    row->addLayout(texts, 1);
    return box;
}

// Zero margins let columns nest without the style's default margins adding up at each level.
QVBoxLayout* column(const int spacing)
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QString trimmed(const QString& text)
{
    return trimmedSpacesAndTabs(text).toString();
}

}  // namespace FormParts

MessageLine::MessageLine(QWidget* parent, const int size)
    : QLabel(parent)
{
    // Messages are shown literally, so a "<" in one isn't read as markup.
    setTextFormat(Qt::PlainText);
    setFont(Fonts::rounded(size));
    setWordWrap(true);
    refresh();
}

void MessageLine::setError(const std::optional<QString>& error)
{
    error_ = error;
    refresh();
}

void MessageLine::setNote(const std::optional<QString>& note)
{
    note_ = note;
    refresh();
}

// An error hides a note but doesn't discard it: clearing the error alone brings the old note back.
// The forms therefore clear what they have set before a new request. An empty string still counts
// as set and keeps the line visible.
void MessageLine::refresh()
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, error_ ? Theme::red : Theme::secondaryText);
    setPalette(colours);
    setText(error_.value_or(note_.value_or(QString())));
    setVisible(error_ || note_);
}

TextButton::TextButton(const QString& text, const int size, const QColor& color, QWidget* parent)
    : KeyboardButton(parent)
    , color_(color)
{
    setText(text);
    setFont(Fonts::rounded(size));
    setCursor(Qt::PointingHandCursor);
    // Fixed in both directions, so the layout gives the button exactly its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The 4 px leave 2 on each side of the centred text. The height never falls below the theme's
// control height, which keeps a small font easy to click.
QSize TextButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 4, std::max(metrics.height() + 4, Theme::controlHeight)};
}

void TextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor colour = isEnabled() ? color_ : Theme::disabledText;
    // Pressed is tested before hovered, as the pointer is normally over a pressed button. The
    // factor scales the colour's own alpha: 1.0 becomes 0.6 and 0.5 becomes 0.3.
    if (isDown())
        colour.setAlphaF(colour.alphaF() * 0.6);
    else if (hovered_ && isEnabled())
        colour = Theme::primaryText;
    painter.setPen(colour);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
    paintFocusMark(painter, QRectF(rect()), Theme::fieldRadius);
}

// hovered_ is read only while painting, so a change needs update() to become visible.
void TextButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TextButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
