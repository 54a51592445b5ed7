/*
 * Turns inline marks into HTML in one pass from left to right. At each position a backslash escape
 * is tried first, then strong, emphasis, code and link; a match consumes everything up to its
 * closing mark, and a mark without a partner is written as an ordinary character. The contents of
 * strong, emphasis and link words go through the same function again, so marks nest there, while
 * code is only escaped.
 */
#include "ui/account/inline_markdown.h"

namespace {

// The position of the closing mark after `from`, or -1; an empty span
// does not count.
qsizetype closing(QStringView text, qsizetype from, QStringView mark)
{
    // In "****" the search from 2 finds a mark at 2, so the span is empty and the stars stay
    // literal.
    const qsizetype end = text.indexOf(mark, from);
    return end > from ? end : -1;
}

QString linkHtml(QStringView words, QStringView address)
{
    const QUrl url(address.toString(), QUrl::StrictMode);
    const QString inner = inlineMarkdownHtml(words);
    if (!url.isValid() || !isOpenableLink(url))
        return inner;
    // The two-argument arg() fills both places at once, so a "%20" in the address isn't taken for
    // a placeholder. Escaping keeps the address inside its quotes.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), inner);
}

}  // namespace

bool isOpenableLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

QString inlineMarkdownHtml(QStringView text)
{
    QString html;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size() && QStringView(u"\\*_`[]()").contains(text[i + 1])) {
            html += QString(text[i + 1]).toHtmlEscaped();
            i += 2;
            continue;
        }
        // Has to precede the single star: "**a**" would otherwise come out as an emphasised a
        // between two literal stars.
        if (text.mid(i).startsWith(u"**")) {
            const qsizetype end = closing(text, i + 2, u"**");
            if (end > 0) {
                html += QStringLiteral("<b>") + inlineMarkdownHtml(text.mid(i + 2, end - i - 2)) + QStringLiteral("</b>");
                i = end + 2;
                continue;
            }
        }
        if (c == u'*' || c == u'_') {
            const qsizetype end = closing(text, i + 1, text.mid(i, 1));
            if (end > 0) {
                html += QStringLiteral("<i>") + inlineMarkdownHtml(text.mid(i + 1, end - i - 1)) + QStringLiteral("</i>");
                i = end + 1;
                continue;
            }
        }
        if (c == u'`') {
            const qsizetype end = closing(text, i + 1, u"`");
            if (end > 0) {
                html += QStringLiteral("<code>") + text.mid(i + 1, end - i - 1).toString().toHtmlEscaped() + QStringLiteral("</code>");
                i = end + 1;
                continue;
            }
        }
        if (c == u'[') {
            const qsizetype close = text.indexOf(u"](", i + 1);
            // For "[a](b)" close is 2 and end is 5, giving the words "a" and the address "b".
            const qsizetype end = close > i ? text.indexOf(u')', close + 2) : -1;
            if (close > i && end > close) {
                html += linkHtml(text.mid(i + 1, close - i - 1), text.mid(close + 2, end - close - 2));
                i = end + 1;
                continue;
            }
        }
        html += QString(c).toHtmlEscaped();
        ++i;
    }
    return html;
}
