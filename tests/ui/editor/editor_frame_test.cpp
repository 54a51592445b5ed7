/*
 * Checks the frame around the captions: which face the editor shows, the status line, the top bar
 * with its menus and panels, and the find bar. Most tests open a small workshop document, act
 * through the real buttons and fields, and read the result from the widgets and the model. Files
 * and answers that a user would pick in dialogs are laid out in `dialogs` beforehand, and video
 * exports are started, advanced and ended by hand through `exports`. Both must therefore be set up
 * or driven in step with the action under test.
 */
#include "editor_screen_fixture.h"

#include "ui/editor/editor_top_bar.h"
#include "ui/editor/list/find_bar.h"
#include "ui/kit/bool_setting.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/popover.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/theme.h"

#include "ui/editor/panels/look_panel.h"
#include "ui/kit/color_well.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QMenu>
#include <QProgressBar>

namespace {

using ScreenHarness::saveScreen;
using ScreenHarness::settle;


// The texts matter to the find tests, which count matches in them: a changed word can change the
// numbers expected there. "mesured" is misspelt on purpose.
Captions someCaptions()
{
    LineInfo ana;
    ana.speaker = QStringLiteral("Ana");
    ana.color = QStringLiteral("FFD60A");
    LineInfo ben;
    ben.speaker = QStringLiteral("Ben");
    LineInfo cyan;
    cyan.color = QStringLiteral("64D2FF");
    return document({caption("Welcome back to the workshop", 1, 3.5, ana), caption("Today we build a bird house", 4, 6.5, ben),
                     caption("First the wood is mesured and cut to size", 7, 9, ana),
                     caption("Careful with the saw", 9.5, 11, cyan), caption("Sand every edge smooth", 12, 14),
                     caption("Then glue the sides together", 14.5, 17), caption("Let it dry overnight", 17.5, 19),
                     caption("Paint it any colour you like", 19.5, 22)});
}

// The workshop's captions, every word known to the dictionary but one.
class EditorFrame : public EditorScreenTest {
protected:
    // The words are learnt before the editor opens, so the captions come up with one typo and no
    // others, whatever the dictionary knows.
    void openWorkshop(bool advanced = false)
    {
        // The loop refers to a data member of the temporary document, which keeps the whole
        // temporary alive until the loop ends.
        for (const Word& word : someCaptions().words) {
            if (word.w != u"mesured")
                spelling.learn(word.w);
        }
        openEditor(someCaptions(), 100, advanced);
    }
};

// Without a video the editor shows its empty face, with or without a message; setting a video
// brings up the work area.
TEST_F(EditorFrame, ChoosesItsFace)
{
    struct Case {
        // A video once set stays set for the following cases, so the case that has one comes last.
        bool video;
        QString message;
        const char* face;
    };
    // The long message has to wrap over several lines, which tests that the label grows with its
    // text.
    const Case cases[] = {
        {false, QString(), "empty"},
        {false, QStringLiteral("The file can't be read."), "empty"},
        {false, QStringLiteral("No captions could be read from Interview with the workshop team on the second day, afternoon session.srt."), "empty"},
        {true, QString(), "work"},
    };
    showEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        if (c.video)
            model.setVideo(QStringLiteral("/videos/Talk.mov"), QStringLiteral("/videos/Talk.mov"));
        model.setMessage(c.message);
        settle();
        const QWidget* expected = QString(c.face) == u"empty"     ? view->emptyFace()
                                  : QString(c.face) == u"loading" ? view->loadingFace()
                                                                  : view->workArea();
        EXPECT_EQ(view->currentFace(), expected);
        // isVisibleTo() asks about the label within the view, so the answer does not depend on the
        // window itself being on screen.
        EXPECT_EQ(view->emptyMessage()->isVisibleTo(view.get()), !c.message.isEmpty());
        if (QString(c.face) == u"empty" && !c.message.isEmpty()) {
            EXPECT_EQ(view->emptyMessage()->text(), c.message);
            const QLabel& shown = *view->emptyMessage();
            // heightForWidth() gives the height that the wrapped text needs at the label's present
            // width; a smaller label would cut off the last lines.
            EXPECT_GE(shown.height(), shown.heightForWidth(shown.width())) << "every line of the message is shown";
        }
        if (QString(c.face) == u"empty")
            saveScreen(*view, QStringLiteral("editor"), c.message.isEmpty() ? QStringLiteral("empty")
                                                                             : QStringLiteral("empty-message"));
    }
}

// An ordinary message appears in the secondary colour. A failed export puts its own text in the
// same line, in orange, although a message was set before.
TEST_F(EditorFrame, TheStatusLineShowsTheExportErrorFirst)
{
    openWorkshop();
    EXPECT_FALSE(view->statusLine()->isVisibleTo(view.get()));
    model.setMessage(QStringLiteral("Saved Talk.srt."));
    settle();
    EXPECT_TRUE(view->statusLine()->isVisibleTo(view.get()));
    EXPECT_EQ(view->statusLine()->text(), QStringLiteral("Saved Talk.srt."));
    EXPECT_EQ(view->statusLine()->palette().color(QPalette::WindowText), Theme::secondaryText);

    // The answer to the save dialog has to be in place before the export starts, since the export
    // asks for its file at once.
    dialogs->saveFiles = {settingsFolder.filePath(QStringLiteral("Talk captioned.mp4"))};
    model.videoExport().exportVideo();
    // The export has to be under way before it can be made to fail.
    exports->awaitStart();
    exports->end(CaptionExporter::Failure::noPicture());
    // The end of the export reaches the model some time later. An empty progress is the sign that
    // it has arrived, and the wait gives up after ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model.videoExport().exportProgress(); }, 10'000));
    settle();
    // The error is read through the optional on the next line, so it must be there.
    ASSERT_TRUE(model.videoExport().exportError());
    EXPECT_EQ(view->statusLine()->text(), *model.videoExport().exportError());
    EXPECT_EQ(view->statusLine()->palette().color(QPalette::WindowText), Theme::orange);
}

// Follows one export from the menu to the saved file. While it runs, the ways to save are closed
// and the rest of the bar stays usable; afterwards saving is possible again.
TEST_F(EditorFrame, TheTopBarDuringAnExport)
{
    QTemporaryDir videos;
    const QString source = videos.filePath(QStringLiteral("Talk.mov"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The folder is deleted with its contents when the test ends.
    QFile(source).open(QIODevice::WriteOnly);
    openWorkshop(true);
    // Set after openWorkshop(), so that this file is the video in use when the export starts.
    model.setVideo(source, source);
    dialogs->saveFiles = {videos.filePath(QStringLiteral("Talk captioned.mp4"))};
    EditorTopBar* bar = view->topBar();
    EXPECT_FALSE(bar->progressBar()->isVisibleTo(view.get()));

    // "Save video with captions…" opens the look sheet; its save starts the export.
    for (QAction* action : bar->saveMenu()->actions()) {
        if (action->text() == QStringLiteral("Save video with captions…"))
            action->trigger();
    }
    settle();
    ASSERT_TRUE(view->showSaveLook());
    // The sheet is modal, so it is found as the active modal widget rather than as a popup.
    auto* sheet = QApplication::activeModalWidget();
    ASSERT_NE(sheet, nullptr);
    CapsuleButton* saveVideo = nullptr;
    // The button is found by how its label begins, which leaves the rest of the wording free to
    // change.
    for (CapsuleButton* button : sheet->findChildren<CapsuleButton*>()) {
        if (button->label().startsWith(QStringLiteral("Save")))
            saveVideo = button;
    }
    ASSERT_NE(saveVideo, nullptr);
    QTest::mouseClick(saveVideo, Qt::LeftButton);
    settle();
    EXPECT_FALSE(view->showSaveLook());
    // Progress can be reported only for an export that has started, and the click alone does not
    // guarantee that it has yet.
    exports->awaitStart();
    exports->report(0.427);
    settle();

    EXPECT_FALSE(bar->saveButton()->isEnabled());
    EXPECT_FALSE(bar->saveMenuButton()->isEnabled());
    // Separators are left out, since they may count as enabled without offering anything to click.
    for (QAction* action : bar->saveMenu()->actions())
        EXPECT_FALSE(action->isEnabled() && !action->isSeparator()) << action->text().toStdString();
    EXPECT_TRUE(bar->progressBar()->isVisibleTo(view.get()));
    EXPECT_EQ(bar->progressLabel()->text(), QStringLiteral("Saving video 42%"));
    // The list names QWidget* as its type because the buttons and the mode switch are of different
    // classes.
    for (QWidget* stays : std::initializer_list<QWidget*>{bar->openButton(), bar->lookButton(), bar->findButton(),
                                                          bar->modeSwitch(), bar->shiftButton(), bar->jumpButton()})
        EXPECT_TRUE(stays->isEnabled());
    saveScreen(*view, QStringLiteral("editor"), QStringLiteral("exporting"));

    // Full progress alone does not finish the export: the bar goes away after end(), once the
    // model has cleared its progress.
    exports->report(1.0);
    exports->end();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model.videoExport().exportProgress(); }, 10'000));
    settle();
    EXPECT_TRUE(bar->saveButton()->isEnabled());
    EXPECT_FALSE(bar->progressBar()->isVisibleTo(view.get()));
    EXPECT_EQ(view->statusLine()->text(), QStringLiteral("Saved Talk captioned.mp4."));
}

// The text comes from a static function, so no editor is opened. 0.427 gives 42 and 0.999 gives
// 99: cutting instead of rounding keeps "100%" for an export that is really complete.
TEST(EditorTopBarText, CutsThePercentTowardZero)
{
    const std::pair<double, const char*> cases[] = {
        {0, "Saving video 0%"}, {0.427, "Saving video 42%"}, {0.999, "Saving video 99%"}, {1.0, "Saving video 100%"}};
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(EditorTopBar::progressText(fraction), QString::fromUtf8(text));
}

// Typing in progress leaves the document itself unmarked while the view already reports unsaved
// changes. Saving therefore has to commit it first, or the file would lack the last words typed.
TEST_F(EditorFrame, SavingCommitsTheTypingFirst)
{
    openWorkshop();
    typeOver(QStringLiteral("Welcome home"));
    EXPECT_FALSE(model.document().dirty());
    EXPECT_TRUE(view->hasUnsavedChanges());
    QTest::mouseClick(view->topBar()->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(stepNames(), QStringList{"Edit Text"});
    EXPECT_EQ(lineTexts(model).front(), QStringLiteral("Welcome home"));

    typeOver(QStringLiteral("Welcome again"));
    // Triggering the action moves no focus by itself, unlike a click, so this shows that the
    // menu's save commits the typing too. The index counts every entry of the menu, separators
    // included.
    view->topBar()->saveMenu()->actions().at(2)->trigger();  // Save as .srt
    settle();
    // The undo steps add up over both halves of the test, one for each text typed.
    EXPECT_EQ(stepNames(), (QStringList{"Edit Text", "Edit Text"}));
}

// The typing is committed before the editor decides whether to ask. Otherwise the document would
// still look unchanged and the captions would be replaced without a question.
TEST_F(EditorFrame, TypingNotCommittedCountsForTheOpenQuestion)
{
    openWorkshop();
    typeOver(QStringLiteral("Welcome home"));
    ASSERT_FALSE(model.document().dirty());
    dialogs->answer = false;
    QTest::mouseClick(view->topBar()->openButton(), Qt::LeftButton);
    settle();
    // The commit stands even though the answer is no: the typed text is kept as an ordinary step.
    EXPECT_EQ(stepNames(), QStringList{"Edit Text"});
    // The first question is read on the next line, so the list must not be empty.
    ASSERT_EQ(dialogs->asked.size(), 1);
    EXPECT_TRUE(dialogs->asked.front().startsWith(QStringLiteral("Replace the captions in the editor?")));
    // After the answer no, the panel for choosing a file must not appear.
    EXPECT_TRUE(dialogs->panels.empty());
}

// The shift and jump buttons belong to the advanced mode. The bar has to follow the stored setting
// itself, not just clicks on its own switch.
TEST_F(EditorFrame, TheModeShowsTheAdvancedButtons)
{
    openWorkshop();
    EditorTopBar* bar = view->topBar();
    EXPECT_FALSE(bar->shiftButton()->isVisibleTo(view.get()));
    EXPECT_FALSE(bar->jumpButton()->isVisibleTo(view.get()));
    EXPECT_EQ(bar->modeSwitch()->currentIndex(), 0);
    // A change of the setting made elsewhere shows at once.
    BoolSetting elsewhere(QStringLiteral("editorAdvanced"), false, screenDefaults);
    elsewhere.setValue(true);
    settle();
    EXPECT_TRUE(bar->shiftButton()->isVisibleTo(view.get()));
    EXPECT_EQ(bar->modeSwitch()->currentIndex(), 1);
    EXPECT_FALSE(bar->badge()->isVisibleTo(view.get()));
    // Marking the document as changed is enough to show the badge; no caption has to be edited.
    model.document().setDirty(true);
    settle();
    EXPECT_TRUE(bar->badge()->isVisibleTo(view.get()));
    // With no caption file bound, the title is a plain name without a file ending.
    EXPECT_EQ(bar->title()->text(), QStringLiteral("Talk"));
}

// The title names the caption file the editor is bound to, also when
// another one is opened for the same video or the unchanged captions are
// saved under another name: neither changes the video or the unsaved mark.
TEST_F(EditorFrame, TheTitleFollowsTheBoundCaptionFile)
{
    openWorkshop();
    EditorTopBar* bar = view->topBar();
    const QString first = settingsFolder.filePath(QStringLiteral("Talk.srt"));
    const QString second = settingsFolder.filePath(QStringLiteral("Talk, second take.srt"));
    // The second round binds another file while the video and the unsaved mark stay the same, so
    // the title must follow the binding itself.
    for (const QString& file : {first, second}) {
        model.document().bindOpened(EditorDocument::OpenedFile{.path = file}, CaptionFile::Format::srt, std::nullopt);
        settle();
        EXPECT_EQ(bar->title()->text(), QFileInfo(file).fileName());
    }

    // The captions have to be unchanged here, so that saving under a new name is the one thing
    // that can update the title.
    ASSERT_FALSE(model.document().dirty());
    dialogs->saveFiles = {settingsFolder.filePath(QStringLiteral("Talk for the web.ass"))};
    model.document().saveAs(CaptionFile::Format::ass);
    settle();
    EXPECT_EQ(bar->title()->text(), QStringLiteral("Talk for the web.ass"));
}

// The advanced mode is needed because two of the three buttons are hidden without it. The view's
// flag has to follow the popup both ways: true after the click, false once the popup has closed by
// itself.
TEST_F(EditorFrame, PanelButtonsToggleTheirPopovers)
{
    openWorkshop(true);
    EditorTopBar* bar = view->topBar();
    // Each button is paired with a pointer to the view's method that tells whether its panel is
    // shown, which the loop calls through ->*.
    for (const auto& [button, shown] :
         {std::pair{bar->lookButton(), &EditorView::showLook}, std::pair{bar->shiftButton(), &EditorView::showShift},
          std::pair{bar->jumpButton(), &EditorView::showJump}}) {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_TRUE((view.get()->*shown)()) << button->label().toStdString();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        // The popup is closed directly and not through the button, so the view has to notice the
        // closing by itself.
        popup->close();
        settle();
        EXPECT_FALSE((view.get()->*shown)());
    }
}

// The steps build on each other: the bar is opened, searched, used for four replacements on the
// same document and closed again.
TEST_F(EditorFrame, FindAndReplace)
{
    openWorkshop();
    EditorTopBar* bar = view->topBar();
    QTest::mouseClick(bar->findButton(), Qt::LeftButton);
    settle();
    FindBar* find = view->findBar();
    ASSERT_TRUE(find->isVisibleTo(view.get()));
    EXPECT_EQ(view->focus(), EditorView::Field::find);
    EXPECT_EQ(find->countLabel()->text(), QString());
    EXPECT_FALSE(find->findNextButton()->isEnabled());

    QTest::keyClicks(find->findField(), QStringLiteral("the"));
    settle();
    // Letter case and word boundaries do not count. "Then glue the sides together" alone has three
    // matches, and the first, third and fourth captions have one each, which makes six.
    EXPECT_EQ(find->countLabel()->text(), QStringLiteral("6 found"));
    key(find->findField(), Qt::Key_Return);
    // The first caption has a match too, but it is already selected. Return goes on from there,
    // past "Today we build a bird house", which has none, to index 2.
    EXPECT_EQ(model.selection(), 2);

    struct Case {
        QString find;
        QString replacement;
        QString message;
        // The total on the undo stack after the case, since the stack is not cleared between
        // cases.
        int steps;
    };
    // The order counts, as each replacement changes the text the next one searches. "Saw" finds
    // "saw" whatever its case. "it" is found in "with", "Let it" and "Paint it", three times in
    // all, yet makes a single step.
    const Case cases[] = {
        {QStringLiteral("nowhere"), QStringLiteral("x"), QStringLiteral("\"nowhere\" isn't in the captions."), 0},
        {QStringLiteral("saw"), QStringLiteral("saw"),
         QStringLiteral("Nothing changed: the replacement is the same as the text found."), 0},
        {QStringLiteral("Saw"), QStringLiteral("knife"), QStringLiteral("Replaced 1 time. Undo with Ctrl+Z."), 1},
        {QStringLiteral("it"), QStringLiteral("IT"), QStringLiteral("Replaced 3 times. Undo with Ctrl+Z."), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find.toStdString());
        find->findField()->setText(c.find);
        find->replaceField()->setText(c.replacement);
        // Return in the replacement field replaces every match at once.
        key(find->replaceField(), Qt::Key_Return);
        EXPECT_EQ(model.message(), c.message);
        EXPECT_EQ(stack.count(), c.steps);
    }
    EXPECT_EQ(stepNames().back(), QStringLiteral("Replace All"));

    QTest::mouseClick(bar->findButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(find->isVisibleTo(view.get()));
    // Closing the bar hides it but keeps the search text for the next time.
    EXPECT_EQ(find->findField()->text(), QStringLiteral("it"));
}

// Makes two pictures for looking at and checks nothing itself: the advanced mode with typing and a
// search under way, then the simple mode with changes not yet saved.
TEST_F(EditorFrame, LooksLikeAFinishedEditor)
{
    openWorkshop(true);
    model.playback().seek(4.5);
    model.select(2, false);
    settle();
    typeOver(QStringLiteral("First the wood is measured"));
    QTest::mouseClick(view->topBar()->findButton(), Qt::LeftButton);
    QTest::keyClicks(view->findBar()->findField(), QStringLiteral("the"));
    saveScreen(*view, QStringLiteral("editor"), QStringLiteral("editing"));

    // The temporary object writes the setting and is gone at once; the editor follows the stored
    // value, not the object.
    BoolSetting(QStringLiteral("editorAdvanced"), false, screenDefaults).setValue(false);
    model.document().setDirty(true);
    settle();
    saveScreen(*view, QStringLiteral("editor"), QStringLiteral("editing-simple"));
}

// Each panel hangs under the button that opens it, its middle under the
// button's middle, not under the middle of the whole bar.
TEST_F(EditorFrame, PopoversOpenUnderTheirButtons)
{
    openWorkshop(true);
    EditorTopBar* bar = view->topBar();
    for (const auto& [button, name] : {std::pair{bar->lookButton(), "look"}, std::pair{bar->shiftButton(), "shift"},
                                       std::pair{bar->jumpButton(), "jump"}}) {
        SCOPED_TRACE(name);
        // The offscreen screen is narrower than the window: the window is
        // moved so that the button stands in the screen's middle, where the
        // panel has room on both sides.
        const QRect screen = view->screen()->availableGeometry();
        // Measured in screen coordinates, since the panel opens as a window of its own.
        const QPoint middle = button->mapToGlobal(button->rect().center());
        // The window moves sideways by the distance between the two middles: with the screen's
        // middle at 400 and the button's at 1000, it moves by -600.
        view->move(view->pos() + QPoint(screen.center().x() - middle.x(), 0));
        settle();
        // Taken after the move has settled, because the button's place on the screen changes with
        // the window.
        const QRect under(button->mapToGlobal(QPoint(0, 0)), button->size());
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        // One pixel is allowed because the middle of an even width falls between two pixels.
        EXPECT_NEAR(popup->geometry().center().x(), under.center().x(), 1);
        // The panel may touch neither the button nor hang far off: its top lies 1 to 10 pixels
        // below the button's last row.
        EXPECT_GT(popup->geometry().top(), under.bottom());
        EXPECT_LE(popup->geometry().top(), under.bottom() + 10);
        ScreenHarness::saveScreenWithPopup(*view, *popup, QStringLiteral("editor-popover"), QString::fromLatin1(name));
        popup->close();
        settle();
    }
}

// The popover drops its panel as it closes; the chooser opened from it stays
// and changes the caption colour as the user tries colours.
TEST_F(EditorFrame, TheLookPopoversColourChooserOutlivesThePopover)
{
    openWorkshop();
    QTest::mouseClick(view->topBar()->lookButton(), Qt::LeftButton);
    settle();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // The panel is looked for inside the popup, which owns it for as long as the popover is open.
    auto* panel = popup->findChild<LookPanel*>();
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->textWell(), Qt::LeftButton);
    settle();
    // The window system closes the popover once the chooser takes the focus.
    if (QApplication::activePopupWidget())
        QApplication::activePopupWidget()->close();
    settle();
    // From here on neither `popup` nor `panel` may be used, as the closed popover has dropped its
    // contents.
    ASSERT_FALSE(view->showLook());

    QColorDialog* chooser = nullptr;
    // The chooser is a window of its own and no child of the popover, so it is searched for among
    // the top-level windows.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QColorDialog*>(top); dialog && dialog->isVisible())
            chooser = dialog;
    }
    ASSERT_NE(chooser, nullptr);
    QLineEdit* hex = nullptr;
    // The chooser is Qt's own dialog and gives no access to its fields, so the one for the colour
    // code is recognised by the '#' its text starts with.
    for (QLineEdit* field : chooser->findChildren<QLineEdit*>()) {
        if (field->text().startsWith(u'#'))
            hex = field;
    }
    ASSERT_NE(hex, nullptr);
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("#ff3b30"));
    settle();
    // The colour is stored while it is being typed, before the chooser is accepted, in upper case
    // and without the '#'.
    EXPECT_EQ(styles.style().textColor, QStringLiteral("FF3B30"));
    chooser->close();
    settle();
}

}  // namespace
