#include "ui/kit/desktop_dialogs.h"

#include "screen_harness.h"

#include <QApplication>
#include <QDir>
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
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        act(*dialog);
    });
}

QPushButton* buttonTitled(QWidget& dialog, const QString& title)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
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
        shown = static_cast<QMessageBox&>(box).text();
        ASSERT_TRUE(buttonTitled(box, QStringLiteral("Clear it")));
        buttonTitled(box, QStringLiteral("Clear it"))->click();
    });
    EXPECT_TRUE(dialogs.confirm(QStringLiteral("Clear the transcript?"), QStringLiteral("It is not saved."),
                                QStringLiteral("Clear it")));
    EXPECT_EQ(shown, QStringLiteral("Clear the transcript?"));

    whenShown([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_FALSE(dialogs.confirm(QStringLiteral("Clear the transcript?"), {}, QStringLiteral("Clear it")));
}

TEST(DesktopDialogs, TheReplaceQuestionShowsFileNamesAsPlainText)
{
    DesktopDialogs dialogs;
    const CaptionFile::ReplaceQuestion question{QStringLiteral("“<b>Tom & Ann</b>.srt” already exists. Replace it?"),
                                                QStringLiteral("Replace"), QStringLiteral("Cancel")};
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
        auto* name = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QStringLiteral("Interview"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.chooseSaveFile(QStringLiteral("Talk.srt"), folder.path(), QStringLiteral("srt")),
              QDir(folder.path()).filePath(QStringLiteral("Interview.srt")));

    whenShown([](QWidget& panel) { QTest::keyClick(&panel, Qt::Key_Escape); });
    EXPECT_FALSE(dialogs.chooseSaveFile(QStringLiteral("Talk.srt"), folder.path(), QStringLiteral("srt")));
}

}  // namespace
