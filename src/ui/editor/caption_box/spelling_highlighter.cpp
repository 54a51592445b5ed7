/*
 * Qt hands in a block whenever its text changes, and the checker's misspelt words in it get the
 * typo format. Word positions count from the block's start, as setFormat() expects. The checker
 * must outlive the highlighter.
 */
#include "ui/editor/caption_box/spelling_highlighter.h"

#include "editor/spell_checker.h"
#include "ui/kit/theme.h"

SpellingHighlighter::SpellingHighlighter(SpellChecker& spelling, QTextDocument* document)
    : QSyntaxHighlighter(document)
    , spelling_(spelling)
{
}

QTextCharFormat SpellingHighlighter::typoFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Theme::red);
    return format;
}

void SpellingHighlighter::highlightBlock(const QString& text)
{
    static const QTextCharFormat typo = typoFormat();
    for (const SpellingWord& word : spelling_.misspelledWords(text))
        setFormat(int(word.start), int(word.length), typo);
}
