#pragma once

#include <QSyntaxHighlighter>

class SpellChecker;

// Underlines the misspelt words of a text box's text as the user types,
// with the shared spell checker, so that the box and the caption list agree.
class SpellingHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    SpellingHighlighter(SpellChecker& spelling, QTextDocument* document);

    // The format of a misspelt word.
    static QTextCharFormat typoFormat();

protected:
    void highlightBlock(const QString& text) override;

private:
    SpellChecker& spelling_;
};
