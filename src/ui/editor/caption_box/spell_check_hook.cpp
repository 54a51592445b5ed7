/*
 * Connects one text box to the editor's spell checker. A highlighter on the box's document
 * underlines the misspelt words, and a right-click builds a menu in which typoAt() finds the word
 * and the entries lead to replace() or learn(). Underlines and menu ask the same checker, so they
 * agree on what is misspelt. The hook is the box's child and goes with it, while the editor must
 * outlive both.
 */
#include "ui/editor/caption_box/spell_check_hook.h"

#include "editor/editor_model.h"
#include "editor/spell_checker.h"
#include "ui/editor/caption_box/spelling_highlighter.h"

#include <QMenu>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

// Suggestions listed in the menu at most.
constexpr int mostGuesses = 8;

}  // namespace

SpellCheckHook::SpellCheckHook(QPlainTextEdit& box, EditorModel& editor, std::function<void()> learned)
    : QObject(&box)
    , box_(box)
    , editor_(editor)
    , learned_(std::move(learned))
    , highlighter_(new SpellingHighlighter(editor.find().spelling(), box.document()))
{
    box_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&box_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = makeMenu(box_.viewport()->mapFrom(&box_, at));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(box_.mapToGlobal(at));
    });
    // Once the box is in place, on a later turn, as the screen is built.
    QMetaObject::invokeMethod(this, [this] { logOnce(); }, Qt::QueuedConnection);
}

void SpellCheckHook::logOnce()
{
    editor_.document().log(QStringLiteral("Spell check: 1 text views, on: [%1]")
                    .arg(editor_.find().spelling().isOn() ? QStringLiteral("true") : QStringLiteral("false")));
}

// The checker sees one block at a time and counts from its start, so positions are converted both
// ways. In a block starting at 20, a word with start 4 and length 5 is hit from 4 to 9, its end
// included, and is returned with start 24.
std::optional<SpellingWord> SpellCheckHook::typoAt(const QPoint& at) const
{
    const QTextCursor cursor = box_.cursorForPosition(at);
    const QTextBlock block = cursor.block();
    const qsizetype inBlock = cursor.position() - block.position();
    for (SpellingWord word : editor_.find().spelling().misspelledWords(block.text())) {
        if (inBlock >= word.start && inBlock <= word.start + word.length) {
            word.start += block.position();
            return word;
        }
    }
    return std::nullopt;
}

QMenu* SpellCheckHook::makeMenu(const QPoint& at)
{
    QMenu* menu = box_.createStandardContextMenu(at);
    const std::optional<SpellingWord> typo = typoAt(at);
    if (!typo)
        return menu;
    // Every insertion goes before this same action, so the new entries keep the order of the
    // calls. If the standard menu were empty this would be null, and the insertions would append
    // instead.
    QAction* first = menu->actions().value(0);
    const QStringList guesses = editor_.find().spelling().guesses(typo->text).mid(0, mostGuesses);
    if (guesses.isEmpty()) {
        QAction* none = new QAction(QStringLiteral("No Guesses Found"), menu);
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    for (const QString& guess : guesses) {
        QAction* item = new QAction(guess, menu);
        // The word is copied with its document positions, which hold only while the text stays as
        // it was when the menu was built.
        connect(item, &QAction::triggered, this, [this, word = *typo, guess] { replace(word, guess); });
        menu->insertAction(first, item);
    }
    menu->insertSeparator(first);
    QAction* learnItem = new QAction(QStringLiteral("Learn Spelling"), menu);
    connect(learnItem, &QAction::triggered, this, [this, word = typo->text] { learn(word); });
    menu->insertAction(first, learnItem);
    menu->insertSeparator(first);
    return menu;
}

void SpellCheckHook::replace(const SpellingWord& word, const QString& with)
{
    // Through the box's own cursor, so Ctrl+Z in the box takes it back.
    QTextCursor cursor(box_.document());
    cursor.setPosition(int(word.start));
    // KeepAnchor selects the word, and insertText() then replaces the selection.
    cursor.setPosition(int(word.start + word.length), QTextCursor::KeepAnchor);
    cursor.insertText(with);
}

// The order matters: the cached answers must go after the word is learnt and before the callback
// asks for new ones. The text itself did not change, so the highlighter has to be told to run
// again.
void SpellCheckHook::learn(const QString& word)
{
    editor_.find().spelling().learn(word);
    editor_.find().clearTypoCache();
    highlighter_->rehighlight();
    if (learned_)
        learned_();
}
