#include "editor_screen_fixture.h"

#include "ui/editor/caption_box/spell_check_hook.h"
#include "ui/editor/caption_box/spelling_highlighter.h"
#include "ui/kit/capsule_button.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextLayout>

namespace {

using ScreenHarness::settle;

// "the cst sat" 1–3 (one misspelt word), "the cat" 5–7.
Captions withTypo()
{
    return document({caption("the cst sat", 1, 3), caption("the cat", 5, 7)});
}

class SpellCheckInTheBox : public EditorScreenTest {
protected:
    void SetUp() override { openEditor(withTypo()); }

    // The ranges of the box's text drawn as misspelt.
    QList<std::pair<int, int>> underlined() const
    {
        QList<std::pair<int, int>> ranges;
        const QTextBlock block = box()->document()->firstBlock();
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                ranges.append({range.start, range.length});
        }
        return ranges;
    }

    // The box's context menu as it opens over the character at `position`.
    std::unique_ptr<QMenu> menuAt(int position) const
    {
        QTextCursor cursor(box()->document());
        cursor.setPosition(position);
        return std::unique_ptr<QMenu>(view->spellCheck()->makeMenu(box()->cursorRect(cursor).center()));
    }

    static QAction* item(QMenu& menu, const QString& text)
    {
        for (QAction* action : menu.actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
};

TEST_F(SpellCheckInTheBox, UnderlinesMisspeltWordsAsTheUserTypes)
{
    EXPECT_EQ(underlined(), (QList<std::pair<int, int>>{{4, 3}}));
    typeOver(QStringLiteral("hello wrld and mat"));
    EXPECT_EQ(underlined(), (QList<std::pair<int, int>>{{6, 4}, {11, 3}}));
    // The underline is drawing, not typing: the draft stays what was typed.
    EXPECT_EQ(model.typingText(), QStringLiteral("hello wrld and mat"));
}

TEST_F(SpellCheckInTheBox, LearnSpellingDropsTheTypoCount)
{
    EXPECT_EQ(view->captionBox()->nextTypoButton()->label(), QStringLiteral("Next typo (1)"));
    std::unique_ptr<QMenu> menu = menuAt(5);
    QAction* learn = item(*menu, QStringLiteral("Learn Spelling"));
    ASSERT_NE(learn, nullptr);
    learn->trigger();
    settle();
    EXPECT_TRUE(underlined().isEmpty());
    EXPECT_FALSE(view->captionBox()->nextTypoButton()->isVisible());
    EXPECT_EQ(model.find().typoCount(), 0);
}

TEST_F(SpellCheckInTheBox, ASuggestionReplacesTheWord)
{
    std::unique_ptr<QMenu> menu = menuAt(5);
    QAction* cat = item(*menu, QStringLiteral("cat"));
    ASSERT_NE(cat, nullptr);
    cat->trigger();
    settle();
    EXPECT_EQ(view->draft(), QStringLiteral("the cat sat"));
    // Only the typing changed: it becomes an edit when committed.
    EXPECT_TRUE(stepNames().isEmpty());
}

// A right click on the misspelt word, as the platform delivers it, opens the
// menu there; clicking a suggestion in it puts the suggestion in the box.
TEST_F(SpellCheckInTheBox, ARightClickOnATypoOffersItsSuggestions)
{
    QTextCursor cursor(box()->document());
    cursor.setPosition(5);
    const QPoint at = box()->cursorRect(cursor).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, box()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(box()->viewport(), &click);
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* cat = item(*menu, QStringLiteral("cat"));
    ASSERT_NE(cat, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(cat).center());
    settle();
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("the cat sat"));
}

TEST_F(SpellCheckInTheBox, AWordSpeltRightGetsTheUsualMenuOnly)
{
    std::unique_ptr<QMenu> menu = menuAt(1);
    EXPECT_EQ(item(*menu, QStringLiteral("Learn Spelling")), nullptr);
    EXPECT_FALSE(menu->actions().isEmpty());
}

TEST_F(SpellCheckInTheBox, WritesOneLogLinePerBox)
{
    settle();
    EXPECT_EQ(logEntries().filter(QStringLiteral("Spell check:")),
              QStringList{"Spell check: 1 text views, on: [true]"});
}

}  // namespace
