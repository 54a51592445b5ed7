/*
 * Cuts whatever lands in a line edit down to a code of at most six number characters and reports
 * the result. A text change runs through codeDigits, the filtered text is written back if it
 * differs, and codeChanged goes out last, so its listeners find the field already filtered.
 */
#include "ui/account/code_field.h"

#include "ui/kit/fonts.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

constexpr int codeLength = 6;

}  // namespace

QString codeDigits(QStringView text)
{
    QString code;
    int kept = 0;
    // Walking code points rather than UTF-16 units keeps a digit outside the basic plane whole.
    // "12-34 567" gives "123456": the dash and space are skipped and the 7 ends the loop.
    for (const char32_t c : text.toUcs4()) {
        if (kept == codeLength)
            break;
        if (QChar::isNumber(c)) {
            code += QString::fromUcs4(&c, 1);
            ++kept;
        }
    }
    return code;
}

CodeField::CodeField(const int pixelSize, QWidget* parent)
    : QLineEdit(parent)
{
    setFont(Fonts::rounded(pixelSize, QFont::Bold));
    setAlignment(Qt::AlignCenter);
    setFixedHeight(pixelSize + 20);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString code = codeDigits(text);
        if (code != text) {
            // Blocked, setText can't run this handler again, so one edit emits codeChanged once.
            const QSignalBlocker quiet(this);
            setText(code);
        }
        emit codeChanged(code);
    });
}

bool CodeField::complete() const
{
    // Counts code points, as codeDigits does, so a digit held in two UTF-16 units counts once.
    return text().toUcs4().size() == codeLength;
}

// A line edit hides the placeholder of centred text while it has the focus,
// and this field has the focus from the moment it shows: the placeholder is
// drawn here in its place.
void CodeField::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!hasFocus() || !text().isEmpty() || placeholderText().isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(contents, Qt::AlignCenter, fontMetrics().elidedText(placeholderText(), Qt::ElideRight,
                                                                          contents.width()));
}
