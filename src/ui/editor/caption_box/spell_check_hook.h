#pragma once

#include "editor/spelling_words.h"

#include <QObject>

#include <functional>
#include <optional>

class EditorModel;
class QMenu;
class QPlainTextEdit;
class SpellingHighlighter;

// Spell checking in the caption text box: misspelt words are underlined as
// the user types, and the box's context menu offers, on a misspelt word,
// the dictionary's suggestions and "Learn Spelling" before the usual
// editing items. Uses the editor model's spell checker.
class SpellCheckHook : public QObject {
    Q_OBJECT

public:
    // `learned` runs after a word was learnt, once the model's cached
    // spelling answers are gone.
    SpellCheckHook(QPlainTextEdit& box, EditorModel& editor, std::function<void()> learned);

    SpellingHighlighter* highlighter() const { return highlighter_; }
    // The context menu for a point of the box's viewport, as it opens there.
    QMenu* makeMenu(const QPoint& at);

private:
    // The misspelt word under a point of the viewport.
    std::optional<SpellingWord> typoAt(const QPoint& at) const;
    void replace(const SpellingWord& word, const QString& with);
    void learn(const QString& word);
    void logOnce();

    QPlainTextEdit& box_;
    EditorModel& editor_;
    std::function<void()> learned_;
    SpellingHighlighter* highlighter_;
};
