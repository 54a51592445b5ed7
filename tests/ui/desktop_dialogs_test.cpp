/*
 * Tests the desktop dialogs by answering them as a user would. A dialog call blocks until the
 * dialog closes, so a test first queues an action with whenShown() and then makes the call. The
 * action reads or fills the dialog and closes it, and the test then checks what the call returned.
 * The panels look into temporary folders, which the tests fill with empty files where they need
 * some.
 */
#include "ui/kit/desktop_dialogs.h"

#include "screen_harness.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Acts on the modal dialog once it is up, as the user would.
void whenShown(std::function<void(QWidget&)> act)
{
    // The timer cannot fire before an event loop runs, and the next one to run is the dialog's
    // own, so the dialog is up by then. For this reason whenShown() comes before the dialog call,
    // and the action has to close the dialog or the call would not return.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        act(*dialog);
    });
}

// Gives null if no button has the title. A literal ampersand is written && in a button's text and
// is compared here as a single one; an & that marks a shortcut key stays and would have to be in
// the title.
QPushButton* buttonTitled(QWidget& dialog, const QString& title)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // A copy, because replace() changes the string in place.
        QString text = button->text();
        if (text.replace(QStringLiteral("&&"), QStringLiteral("&")) == title)
            return button;
    }
    return nullptr;
}

TEST(DesktopDialogs, ConfirmIsTrueOnlyForTheConfirmingButton)
{
    DesktopDialogs dialogs;
    QString shown;
    whenShown([&](QWidget& box) {
        // Copied while the box is open, to be compared after confirm() has returned.
        shown = static_cast<QMessageBox&>(box).text();
        ASSERT_TRUE(buttonTitled(box, QStringLiteral("Clear it")));
        buttonTitled(box, QStringLiteral("Clear it"))->click();
    });
    EXPECT_TRUE(dialogs.confirm(QStringLiteral("Clear the transcript?"), QStringLiteral("It is not saved."),
                                QStringLiteral("Clear it")));
    EXPECT_EQ(shown, QStringLiteral("Clear the transcript?"));

    // Closing the box with Escape counts as a no.
    whenShown([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_FALSE(dialogs.confirm(QStringLiteral("Clear the transcript?"), {}, QStringLiteral("Clear it")));
}

TEST(DesktopDialogs, TheReplaceQuestionShowsFileNamesAsPlainText)
{
    DesktopDialogs dialogs;
    // Taken as rich text, the tags would disappear and the question would name a different file.
    const CaptionFile::ReplaceQuestion question{QStringLiteral("“<b>Tom & Ann</b>.srt” already exists. Replace it?"),
                                                QStringLiteral("Replace"), QStringLiteral("Cancel")};
    // Starts at a value other than the expected one, so the check below fails if the action never
    // ran.
    Qt::TextFormat format = Qt::AutoText;
    whenShown([&](QWidget& box) {
        format = static_cast<QMessageBox&>(box).textFormat();
        buttonTitled(box, QStringLiteral("Replace"))->click();
    });
    EXPECT_TRUE(dialogs.askReplace(question));
    EXPECT_EQ(format, Qt::PlainText);

    whenShown([](QWidget& box) { buttonTitled(box, QStringLiteral("Cancel"))->click(); });
    EXPECT_FALSE(dialogs.askReplace(question));
}

TEST(DesktopDialogs, TheSavePanelAddsTheExtensionAndCancelGivesNothing)
{
    QTemporaryDir folder;
    DesktopDialogs dialogs;
    whenShown([](QWidget& panel) {
        // This is the name of the input line in Qt's own file dialog; a native panel would have no
        // such child.
        auto* name = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QStringLiteral("Interview"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The typed name takes the place of the proposed Talk.srt and gets the missing extension, so
    // Interview becomes Interview.srt.
    EXPECT_EQ(dialogs.chooseSaveFile(QStringLiteral("Talk.srt"), folder.path(), QStringLiteral("srt")),
              QDir(folder.path()).filePath(QStringLiteral("Interview.srt")));

    whenShown([](QWidget& panel) { QTest::keyClick(&panel, Qt::Key_Escape); });
    EXPECT_FALSE(dialogs.chooseSaveFile(QStringLiteral("Talk.srt"), folder.path(), QStringLiteral("srt")));
}

TEST(DesktopDialogs, AnAlertAnswersWithTheIndexOfTheChosenButton)
{
    DesktopDialogs dialogs;
    const EditorDialogs::Alert alert{QStringLiteral("No captions found for talk.mp4"),
                                     QStringLiteral("Choose its .srt or .ass file."),
                                     {QStringLiteral("Choose Captions…"), QStringLiteral("Start With No Captions"),
                                      QStringLiteral("Cancel")}};
    // The answer is the button's place in the alert's list, counted from 0, so the second title
    // gives 1. Return takes the first button, 0, and Escape takes Cancel, 2.
    whenShown([](QWidget& box) { buttonTitled(box, QStringLiteral("Start With No Captions"))->click(); });
    EXPECT_EQ(dialogs.choose(alert), 1);
    whenShown([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Return); });
    EXPECT_EQ(dialogs.choose(alert), 0);
    whenShown([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.choose(alert), 2);
}

// The video panel shows every kind of video the program plays, and nothing else.
TEST(DesktopDialogs, TheVideoPanelOffersEveryKindOfVideoThatPlays)
{
    QTemporaryDir folder;
    // In order of name, because entryList() sorts that way below and the two lists are compared
    // entry by entry.
    const QStringList videos = {QStringLiteral("talk.avi"), QStringLiteral("talk.mkv"), QStringLiteral("talk.mov"),
                                QStringLiteral("talk.mp4"), QStringLiteral("talk.ogv"), QStringLiteral("talk.webm")};
    // The last two files are there to be left out. Opening a file for writing creates it, and an
    // empty one will do, as the patterns look only at names.
    for (const QString& name : videos + QStringList{QStringLiteral("talk.srt"), QStringLiteral("notes.txt")}) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    DesktopDialogs dialogs;
    QStringList filters;
    whenShown([&](QWidget& panel) {
        filters = static_cast<QFileDialog&>(panel).nameFilters();
        QTest::keyClick(&panel, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.chooseVideo(QStringLiteral("Choose a video of someone signing."), QStringLiteral("Open")),
              std::nullopt);
    ASSERT_EQ(filters.size(), 1);
    // Takes what follows the opening parenthesis, drops the closing one and splits at the spaces:
    // "Captions (*.srt *.ass)" would give *.srt and *.ass. The folder is then listed with these
    // patterns, so the test checks which files match and not how the filter is worded.
    const QStringList patterns = filters.first().section(u'(', 1).chopped(1).split(u' ');
    EXPECT_EQ(QDir(folder.path()).entryList(patterns, QDir::Files, QDir::Name), videos);
}

TEST(DesktopDialogs, TheOpenPanelGivesSeveralChosenFilesOfItsKinds)
{
    QTemporaryDir folder;
    for (const char* name : {"talk.mp4", "talk.srt", "notes.txt"}) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    DesktopDialogs dialogs;
    QStringList filters;
    whenShown([&](QWidget& panel) {
        filters = static_cast<QFileDialog&>(panel).nameFilters();
        auto* name = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        // Qt's file dialog takes several files as quoted names with a space between them. The
        // result is expected in the order typed, with talk.srt first, and not in order of name.
        name->setText(QStringLiteral("\"talk.srt\" \"talk.mp4\""));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QStringList chosen = dialogs.openFiles({.several = true, .message = QStringLiteral("Choose a video"),
                                                  .prompt = QStringLiteral("Edit"), .folder = folder.path()});
    EXPECT_EQ(chosen, (QStringList{QDir(folder.path()).filePath(QStringLiteral("talk.srt")),
                                   QDir(folder.path()).filePath(QStringLiteral("talk.mp4"))}));
    ASSERT_EQ(filters.size(), 1);
    // This call leaves the kinds at their default, which must cover both videos and captions.
    EXPECT_TRUE(filters.first().contains(QStringLiteral("*.mp4")));
    EXPECT_TRUE(filters.first().contains(QStringLiteral("*.ssa")));

    whenShown([&](QWidget& panel) {
        filters = static_cast<QFileDialog&>(panel).nameFilters();
        QTest::keyClick(&panel, Qt::Key_Escape);
    });
    using Kinds = EditorDialogs::OpenPanel::Kinds;
    // With only captions asked for, the video patterns are gone from the filter. Escape gives an
    // empty list.
    EXPECT_TRUE(dialogs.openFiles({.kinds = Kinds::captions, .folder = folder.path()}).isEmpty());
    EXPECT_EQ(filters, QStringList{QStringLiteral("Captions (*.srt *.ass *.ssa)")});
}

}  // namespace
