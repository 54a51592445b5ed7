/*
 * Exercises a card that offers one action by button and by dropping files on it. The fixture gives
 * the card two callbacks that only record what they get, places it in a shown window and plays
 * drags by sending Qt's drag events directly. Tests then compare the recorded calls, the highlight
 * during the drag and the height the card takes for its text.
 */
#include "ui/shared/start_card.h"
#include "ui/kit/capsule_button.h"

#include "screen_harness.h"

#include <QLabel>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ScreenHarness::Backdrop;
using ScreenHarness::saveScreen;
using ScreenHarness::settle;

class StartCardTest : public testing::Test {
protected:
    // The text is the only part that varies, since the height of the card depends on it.
    void open(const QString& detail)
    {
        card = new StartCard({QStringLiteral("captions.bubble.fill"), QStringLiteral("Edit captions"), detail,
                              QStringLiteral("Choose Video and Captions…"),
                              QStringLiteral("or drop them anywhere in this window")},
                             [this] { ++actions; }, [this](const QList<QUrl>& urls) { drops.push_back(urls); });
        // The width must be fixed before the backdrop is made, because its constructor shows the
        // window and fits its height to the content at that width.
        card->setFixedWidth(560);
        window = std::make_unique<Backdrop>(card);
    }

    // Drags the data onto the card and drops it there, as the window
    // system would; whether the card took it.
    bool drop(QMimeData* data)
    {
        const QPoint centre = card->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(card, &enter);
        // A refused drag ends here without a drop, as it would for a user, and targetedWhileOver
        // keeps its earlier value.
        if (!enter.isAccepted())
            return false;
        // Has to be read between the two events, since the drop ends the highlight.
        targetedWhileOver = card->targeted();
        QDropEvent dropped(QPointF(centre), Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(card, &dropped);
        return dropped.isAccepted();
    }

    // Owned by the backdrop once its layout has taken the card in, so the pointer is valid only as
    // long as the window lives.
    StartCard* card = nullptr;
    std::unique_ptr<Backdrop> window;
    int actions = 0;
    std::vector<QList<QUrl>> drops;
    bool targetedWhileOver = false;
};

TEST_F(StartCardTest, TheButtonRunsTheAction)
{
    open(QStringLiteral("Pick a video and its .srt or .ass captions."));
    QTest::mouseClick(card->button(), Qt::LeftButton);
    EXPECT_EQ(actions, 1);
    // The height with a short text; the test of the long text measures growth against the same
    // 330.
    EXPECT_EQ(card->height(), 330);
    saveScreen(*card, QStringLiteral("start-card"), QStringLiteral("empty"));
}

TEST_F(StartCardTest, DroppedFilesArriveTogetherInOrderUnfiltered)
{
    open(QStringLiteral("Pick a video and its .srt or .ass captions."));
    QMimeData files;
    const QList<QUrl> urls{QUrl::fromLocalFile(QStringLiteral("/videos/talk.mp4")),
                           QUrl::fromLocalFile(QStringLiteral("/videos/notes.pdf")),
                           QUrl::fromLocalFile(QStringLiteral("/videos/talk.srt"))};
    files.setUrls(urls);
    EXPECT_TRUE(drop(&files));
    EXPECT_TRUE(targetedWhileOver);
    EXPECT_FALSE(card->targeted());
    // One entry holding three addresses means a single call for the whole drop, with the
    // unsuitable PDF still in its place.
    EXPECT_EQ(drops, std::vector<QList<QUrl>>{urls});

    QMimeData one;
    one.setUrls({urls[0]});
    EXPECT_TRUE(drop(&one));
    EXPECT_EQ(drops.back(), QList<QUrl>{urls[0]});
}

TEST_F(StartCardTest, ADropWithNoFileIsRefused)
{
    open(QStringLiteral("Pick a video and its .srt or .ass captions."));
    QMimeData text;
    text.setText(QStringLiteral("just words"));
    EXPECT_FALSE(drop(&text));
    EXPECT_FALSE(card->targeted());

    QMimeData emptyList;
    // The data announces a list of addresses, but its only line is blank. Looking at the format
    // alone would accept it.
    emptyList.setData(QStringLiteral("text/uri-list"), "\r\n");
    EXPECT_FALSE(drop(&emptyList));
    EXPECT_TRUE(drops.empty());
}

TEST_F(StartCardTest, AHoveringDragTintsTheCardUntilItLeaves)
{
    open(QStringLiteral("Pick a video and its .srt or .ass captions."));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/videos/talk.mp4"))});
    // Sent by hand instead of through drop(), which would finish the drag before the highlight
    // could be photographed.
    QDragEnterEvent enter(card->rect().center(), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(card, &enter);
    EXPECT_TRUE(card->targeted());
    saveScreen(*card, QStringLiteral("start-card"), QStringLiteral("drag-over"));
    QDragLeaveEvent leave;
    QApplication::sendEvent(card, &leave);
    EXPECT_FALSE(card->targeted());
}

TEST_F(StartCardTest, ALongExplanationWrapsAndTheCardGrows)
{
    open(QStringLiteral("Pick a video together with its .srt or .ass captions, or only a video to start captions "
                        "from nothing. Captions you saved from a transcription keep their word timing, and the "
                        "editor finds captions named like the video in the same folder by itself."));
    EXPECT_GT(card->height(), 330);
    // A label lower than its text needs at its width would cut off lines, even if the card as a
    // whole had grown.
    for (QLabel* label : card->findChildren<QLabel*>())
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    saveScreen(*card, QStringLiteral("start-card"), QStringLiteral("long-detail"));
}

}  // namespace
