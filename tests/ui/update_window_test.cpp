/*
 * Drives three views of one update checker: the update window, the prompt that lays it over a host
 * widget, and the settings button with its dot. A test brings the checker to a state through
 * fixture helpers such as offer() and download(), sends clicks or keys, then reads the result from
 * the widget and from the checker. Table tests run their rows against a single widget, so their
 * loops first undo what the row before left behind, such as a held download.
 * ScreenHarness::settle() after input lets the widgets catch up before the expectations read them.
 */
#include "update_screens_fixture.h"

#include "ui/kit/capsule_button.h"
#include "ui/main/card_cover.h"
#include "ui/settings/settings_button.h"
#include "ui/update/update_progress.h"
#include "ui/update/update_prompt.h"
#include "ui/update/update_window.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using Kind = UpdateState::Kind;

// window is null until a test calls show(), so press() and click() must come after it. Tests pick
// the moment themselves, which lets them cover an offer made before the window is built as well as
// one made after.
class UpdateWindowTest : public UpdateScreensTest {
protected:
    void show()
    {
        window = new UpdateWindow(*checker);
        backdrop = std::make_unique<ScreenHarness::Backdrop>(window);
        ScreenHarness::settle();
    }

    void press(Qt::Key key)
    {
        // Focus goes to the window itself and not to one of its buttons, so the key tests what the
        // window does with it.
        window->setFocus();
        QTest::keyClick(window, key);
        ScreenHarness::settle();
    }

    void click(const QString& label)
    {
        // Looked up by label at the moment of the click, since the set of buttons changes with the
        // state.
        CapsuleButton* button = window->button(label);
        // ASSERT leaves just this helper: a missing button is recorded as a fatal failure, but the
        // calling test runs on to its next line.
        ASSERT_NE(button, nullptr) << label.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        ScreenHarness::settle();
    }

    UpdateWindow* window = nullptr;
    std::unique_ptr<ScreenHarness::Backdrop> backdrop;
};

struct StateCase {
    const char* name;
    // Runs when 1.4 has already been offered, so an empty function means the plain offer.
    std::function<void()> reach;
    QStringList buttons;
};

TEST_F(UpdateWindowTest, ButtonsFollowTheDownload)
{
    // Expected labels are compared as a list, so their order counts as well as their presence.
    const StateCase cases[] = {
        {"available", [] {}, {"Skip this version", "Later", "Update"}},
        {"downloading", [this] { startHeldDownload(); }, {"Hide"}},
        {"downloaded", [this] { download(); }, {"Show installer", "Done"}},
        {"failed", [this] { failDownload(); }, {"Later", "Try again"}},
        {"upToDate", [this] { withdrawOffer(); }, {}},
    };
    show();
    for (const StateCase& c : cases) {
        offer(QStringLiteral("1.4"));
        // Lets go of the download that the "downloading" row holds; without this it would still be
        // stuck when the next row begins.
        updateApi->release();
        c.reach();
        ScreenHarness::settle();
        EXPECT_EQ(window->buttonLabels(), c.buttons) << c.name;
        ScreenHarness::saveScreen(*backdrop, QStringLiteral("update-window"), QString::fromLatin1(c.name));
    }
    // Relies on "upToDate" being the last row, because the size is read from the state that row
    // leaves.
    EXPECT_EQ(window->size(), QSize(0, 0)) << "nothing offered: an empty view";
}

// A row gives the state before the key and three results after it: the checker's kind, whether the
// window counts as open, and the version put off, which is empty if none was.
struct KeyCase {
    const char* name;
    std::function<void()> reach;
    Qt::Key key;
    Kind after;
    bool windowOpen;
    QString later;
};

TEST_F(UpdateWindowTest, ReturnAndEscapePressTheStatesButtons)
{
    // The first row doesn't start a download, it just prepares an installer that stops early.
    // Return itself must start it, and the hold keeps the state at downloading instead of letting
    // it run on to downloaded before the check.
    const KeyCase cases[] = {
        {"Return on the offer updates", [this] { updateApi->setInstaller(Installer{
                                                                     .body = QByteArray(4096, 'x'), .holdAfter = 1});
                                        },
         Qt::Key_Return, Kind::downloading, true, {}},
        {"Escape on the offer puts it off", [] {}, Qt::Key_Escape, Kind::available, false, "1.4"},
        {"Return while downloading", [this] { startHeldDownload(); }, Qt::Key_Return,
         Kind::downloading, true, {}},
        {"Escape while downloading", [this] { startHeldDownload(); }, Qt::Key_Escape,
         Kind::downloading, true, {}},
        {"Return after the download is Done", [this] { download(); }, Qt::Key_Return,
         Kind::downloaded, false, {}},
        {"Escape after the download", [this] { download(); }, Qt::Key_Escape, Kind::downloaded, true,
         {}},
        {"Return after a failure", [this] { failDownload(); }, Qt::Key_Return, Kind::failed, true,
         {}},
        {"Escape after a failure", [this] { failDownload(); }, Qt::Key_Escape, Kind::failed, true,
         {}},
    };
    show();
    for (const KeyCase& c : cases) {
        // The reset has an order: the held download is let go, the offer withdrawn and the put-off
        // version cleared, and then 1.4 is offered afresh for reach() to build on.
        updateApi->release();
        withdrawOffer();
        // The row with Escape on the offer leaves "1.4" here, which would fail the empty value
        // that the rows after it expect.
        checker->setLater({});
        offer(QStringLiteral("1.4"));
        c.reach();
        // Rows that close the window leave this flag false, so it is set again just before the
        // key.
        checker->setWindowOpen(true);
        press(c.key);
        EXPECT_EQ(checker->state().kind, c.after) << c.name;
        EXPECT_EQ(checker->windowOpen(), c.windowOpen) << c.name;
        EXPECT_EQ(checker->later(), c.later) << c.name;
    }
}

TEST_F(UpdateWindowTest, SkipLastsAcrossRunsAndLaterOnlyForThisOne)
{
    offer(QStringLiteral("1.4"));
    show();
    checker->setWindowOpen(true);
    click(QStringLiteral("Skip this version"));
    EXPECT_FALSE(checker->windowOpen());
    EXPECT_FALSE(checker->shouldPrompt());

    // Skipping 1.4 must not carry over to a newer version: the click on Later below needs the
    // window to show the offer of 1.5.
    offer(QStringLiteral("1.5"));
    click(QStringLiteral("Later"));
    EXPECT_EQ(checker->later(), QStringLiteral("1.5"));
    EXPECT_FALSE(checker->shouldPrompt());

    // The next start: a new checker over the same settings.
    for (const auto& [version, prompts] : {std::pair{"1.4", false}, std::pair{"1.5", true}}) {
        // Shares defaults with the first checker but none of its memory. The skip of 1.4 was
        // stored there, so 1.4 stays quiet; putting off 1.5 was not, so 1.5 prompts again.
        Updates restarted(defaults, {}, running);
        restarted.start(*user);
        updateApi->offerVersion(QString::fromLatin1(version));
        bool finished = false;
        restarted.check([&] { finished = true; });
        // The check answers through its callback, so shouldPrompt() means nothing until finished
        // is set.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
        EXPECT_EQ(restarted.shouldPrompt(), prompts) << version;
    }
}

TEST_F(UpdateWindowTest, ShowInstallerShowsTheFileAndTheWindowStays)
{
    offer(QStringLiteral("1.4"));
    show();
    checker->setWindowOpen(true);
    download();
    ASSERT_EQ(shown.size(), 1) << "the finished download shows its file once";
    click(QStringLiteral("Show installer"));
    // One entry comes from the end of the download and one from the click, both with the same
    // path.
    EXPECT_EQ(shown, QStringList({checker->state().file, checker->state().file}));
    EXPECT_TRUE(checker->windowOpen());
    EXPECT_TRUE(shownTexts(*window).contains(UpdateProgress::downloadedNote()));
}

TEST_F(UpdateWindowTest, HideLetsTheDownloadFinish)
{
    offer(QStringLiteral("1.4"));
    show();
    checker->setWindowOpen(true);
    startHeldDownload();
    click(QStringLiteral("Hide"));
    EXPECT_FALSE(checker->windowOpen());
    // Closing the window must not cancel the download: once let go, it still reaches downloaded
    // and shows its file.
    updateApi->release();
    waitForKind(Kind::downloaded);
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(UpdateWindowTest, FailureShowsTheMessageAndTryAgainDownloadsAgain)
{
    offer(QStringLiteral("1.4"));
    show();
    failDownload();
    EXPECT_TRUE(shownTexts(*window).contains(QStringLiteral("The download didn't work (404).")));
    // Replaced before the click, because Try again starts the download at once and would otherwise
    // meet the same 404.
    updateApi->setInstaller(Installer{.body = QByteArray("installer")});
    click(QStringLiteral("Try again"));
    waitForKind(Kind::downloaded);
}

TEST_F(UpdateWindowTest, AWithdrawnOfferClosesTheOpenWindow)
{
    offer(QStringLiteral("1.4"));
    show();
    checker->setWindowOpen(true);
    withdrawOffer();
    EXPECT_FALSE(checker->windowOpen());
    EXPECT_TRUE(window->buttonLabels().isEmpty());
}

// A download that moves on slowly, piece by piece, without ending soon.
Installer slowInstaller()
{
    // 1 << 20 bytes in pieces of 1024 make 1024 pieces; at 20 ms apiece that is about 20 seconds,
    // ample time to act between two steps of progress.
    return Installer{.body = QByteArray(1 << 20, 'x'), .pieceSize = 1024, .pieceDelay = std::chrono::milliseconds(20)};
}

TEST_F(UpdateWindowTest, ProgressLeavesTheButtonsAndTheChangeLogWhereTheUserHasThem)
{
    QStringList many;
    // Forty lines are more than the list can show at once, so the scroll bar has a range to move
    // in.
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("Change %1").arg(i);
    offer(QStringLiteral("1.4"), {record("1.4", many)});
    show();
    checker->setWindowOpen(true);
    updateApi->setInstaller(slowInstaller());
    checker->startDownload();
    // Going from the offer to the download changes the buttons, so the widgets below are picked up
    // after the first progress has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return checker->state().fraction > 0; }));
    ScreenHarness::settle();

    // A QPointer turns null when its widget is deleted, so a rebuilt list or button shows up as a
    // failed check and not as a dangling pointer.
    const QPointer<QScrollArea> scroll = window->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const int scrolled = scroll->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    const QPointer<CapsuleButton> hide = window->button(QStringLiteral("Hide"));
    ASSERT_NE(hide, nullptr);
    // Pressed but not yet released: progress has to arrive in the middle of the click. If the
    // button were replaced meanwhile, the release below would not complete it and the window would
    // stay open.
    QTest::mousePress(hide, Qt::LeftButton);

    const double before = checker->state().fraction;
    // A strictly larger fraction proves that progress came in while the button was held down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return checker->state().fraction > before; }));
    ScreenHarness::settle();
    ASSERT_TRUE(scroll) << "the change log was made anew";
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
    ASSERT_TRUE(hide && hide->isVisible()) << "the pressed button was made anew";
    QTest::mouseRelease(hide, Qt::LeftButton);
    ScreenHarness::settle();
    EXPECT_FALSE(checker->windowOpen());
}

struct ChangesCase {
    const char* name;
    QJsonArray changes;
    QString notes;
    QStringList texts;  // between the header and the buttons
};

TEST_F(UpdateWindowTest, WhatChangedShowsRecordsOrNotes)
{
    const QString title = QStringLiteral("Version 1.4 is available");
    // Notes stand in just when there are no records at all. A record without items still counts as
    // a record, so it hides the notes and shows nothing itself. Version headings appear from two
    // records on.
    const ChangesCase cases[] = {
        {"one record has no heading", {record("1.4", {"Faster"}, {"A crash"})}, "Notes",
         {"New", "•", "Faster", "Fixed", "•", "A crash"}},
        {"several records each have one, in order",
         {record("1.4", {"A"}), record("1.3", {}, {"B"}), record("1.2.1", {"C"})}, {},
         {"Version 1.4", "New", "•", "A", "Version 1.3", "Fixed", "•", "B", "Version 1.2.1", "New", "•", "C"}},
        {"empty records show nothing, not even the notes", {record("1.4")}, "Notes", {}},
        {"no records: the notes", {}, "Notes", {"Notes"}},
        {"no records and no notes", {}, {}, {}},
    };
    show();
    for (const ChangesCase& c : cases) {
        withdrawOffer();
        offer(QStringLiteral("1.4"), c.changes, c.notes);
        QStringList texts = shownTexts(*window);
        // Guards the two removals below, which need a title and a second line to take away.
        ASSERT_GE(texts.size(), 2) << c.name;
        EXPECT_EQ(texts.takeFirst(), title) << c.name;
        texts.removeFirst();  // "You have version …"
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

TEST_F(UpdateWindowTest, ALongChangeListScrollsAtItsLimit)
{
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("Change %1").arg(i);
    show();
    for (const auto& [items, capped] : {std::pair{QStringList{"One"}, false}, std::pair{many, true}}) {
        withdrawOffer();
        offer(QStringLiteral("1.4"), {record("1.4", items)});
        auto* scroll = window->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // Checks both directions: a single change must stay below 320, and forty must stop at
        // exactly 320.
        EXPECT_EQ(scroll->height() == 320, capped) << scroll->height();
        EXPECT_LE(scroll->height(), 320);
        if (capped)
            ScreenHarness::saveScreen(*backdrop, QStringLiteral("update-window"), QStringLiteral("long-changes"));
    }
}

class UpdatePromptTest : public UpdateScreensTest {
protected:
    void SetUp() override
    {
        UpdateScreensTest::SetUp();
        host.resize(900, 700);
        // The host is the parent and deletes the prompt, so the raw pointer is never freed here.
        prompt = new UpdatePrompt(*checker, &host);
        // Sized by hand, because the host has no layout that would stretch the prompt over it.
        prompt->resize(host.size());
        host.show();
        ScreenHarness::settle();
    }

    // isVisible() also needs visible parents, which is why SetUp() shows the host.
    bool showing() const { return prompt->isVisible(); }

    QWidget host;
    UpdatePrompt* prompt = nullptr;
};

TEST_F(UpdatePromptTest, OpensOnceOnScreenAndWaitsForTheRun)
{
    offer(QStringLiteral("1.4"));
    EXPECT_FALSE(checker->windowOpen()) << "not on screen while the welcome card shows";
    prompt->setPresent(true);
    ScreenHarness::settle();
    EXPECT_TRUE(checker->windowOpen());
    EXPECT_TRUE(showing());
    ScreenHarness::saveScreen(host, QStringLiteral("update-prompt"), QStringLiteral("offer"));

    // Open and visible are separate: a run hides the prompt while the checker's flag stays true,
    // so the end of the run brings it back without a new offer.
    prompt->setBusy(true);
    EXPECT_FALSE(showing());
    EXPECT_TRUE(checker->windowOpen()) << "hidden, not closed";
    prompt->setBusy(false);
    EXPECT_TRUE(showing());
}

TEST_F(UpdatePromptTest, AnOfferDuringARunOpensWhenItEnds)
{
    prompt->setPresent(true);
    prompt->setBusy(true);
    // Unlike an offer already open when the run begins, this one doesn't set the open flag until
    // busy ends.
    offer(QStringLiteral("1.4"));
    EXPECT_FALSE(checker->windowOpen());
    prompt->setBusy(false);
    ScreenHarness::settle();
    EXPECT_TRUE(checker->windowOpen());
    EXPECT_TRUE(showing());
}

TEST_F(UpdatePromptTest, ClicksAroundTheWindowDoNothingAndLaterKeepsItClosed)
{
    prompt->setPresent(true);
    offer(QStringLiteral("1.4"));
    QTest::mouseClick(prompt, Qt::LeftButton, {}, QPoint(10, 10));
    ScreenHarness::settle();
    EXPECT_TRUE(checker->windowOpen());
    // UpdatePrompt's window() returns the update window here, not the top-level widget that
    // QWidget's function of that name gives.
    QTest::mouseClick(prompt->window()->button(QStringLiteral("Later")), Qt::LeftButton);
    ScreenHarness::settle();
    EXPECT_FALSE(showing());
    // Finds 1.4 again, which is still the version put off, so the flag must stay false.
    checkNow();
    EXPECT_FALSE(checker->windowOpen()) << "the same offer, put off";
}

// Laid over the window as a card, the update window keeps Tab and the keys
// among its own buttons; nothing beneath is pressed from the keyboard.
TEST_F(UpdatePromptTest, TabKeepsTheKeysInTheUpdateWindow)
{
    auto* beneath = new QPushButton(QStringLiteral("Beneath"), &host);
    beneath->show();
    bool pressed = false;
    QObject::connect(beneath, &QPushButton::clicked, [&] { pressed = true; });
    CardCover cover({beneath}, {prompt});
    // beneath was added to the host after the prompt and would otherwise be stacked above it.
    prompt->raise();
    // focusWidget() follows the active window, so the host has to be active before focus can be
    // checked.
    QApplication::setActiveWindow(&host);
    prompt->setPresent(true);
    offer(QStringLiteral("1.4"));
    ASSERT_TRUE(showing());
    ASSERT_EQ(QApplication::focusWidget(), prompt->window());
    EXPECT_FALSE(beneath->isEnabled());
    QStringList reached;
    // Three buttons and one step more, so the fourth Tab shows the wrap. A stop on something other
    // than a capsule button would be listed as "window".
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ScreenHarness::settle();
        const auto* button = qobject_cast<CapsuleButton*>(QApplication::focusWidget());
        reached << (button ? button->label() : QStringLiteral("window"));
    }
    // Round again from the last button to the first, with no stop between.
    EXPECT_EQ(reached, (QStringList{QStringLiteral("Skip this version"), QStringLiteral("Later"),
                                    QStringLiteral("Update"), QStringLiteral("Skip this version")}));
    // Focus is on the first button after the wrap, so one step back must land on the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ScreenHarness::settle();
    ASSERT_EQ(QApplication::focusWidget(), prompt->window()->button(QStringLiteral("Update")));
    // Escape puts the offer off from any of its buttons.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ScreenHarness::settle();
    EXPECT_FALSE(checker->windowOpen());
    EXPECT_FALSE(pressed) << "a button under the backdrop was pressed from the keyboard";
    EXPECT_TRUE(beneath->isEnabled());
}

struct ButtonCase {
    const char* name;
    std::function<void()> reach;
    bool dot;
    QString toolTip;
    QString label;
};

TEST_F(UpdateScreensTest, SettingsButtonPointsAtAnOfferedVersion)
{
    const QString plain = QStringLiteral("Transcript, account and updates (Ctrl+,)");
    const QString offered = QStringLiteral("Version 1.4 is available: see Settings > Updates (Ctrl+,)");
    const QString offerLabel = QStringLiteral("Settings, update available");
    // Putting an offer off keeps the dot, and so do a running, failed or finished download;
    // skipping the version takes it away.
    const ButtonCase cases[] = {
        {"up to date", [] {}, false, plain, "Settings"},
        {"offered", [this] { offer("1.4"); }, true, offered, offerLabel},
        {"put off", [this] { offer("1.4"); checker->setLater("1.4"); }, true, offered, offerLabel},
        {"downloading", [this] { offer("1.4"); startHeldDownload(); }, true, offered,
         offerLabel},
        {"failed", [this] { offer("1.4"); failDownload(); }, true, offered, offerLabel},
        {"downloaded", [this] { offer("1.4"); download(); }, true, offered, offerLabel},
        {"skipped", [this] { offer("1.4"); checker->setSkipped("1.4"); }, false, plain,
         "Settings"},
    };
    auto* button = new SettingsButton(*checker);
    ScreenHarness::Backdrop backdrop(button);
    for (const ButtonCase& c : cases) {
        // The "up to date" row does nothing itself and relies on this reset. It also drops the
        // hold left by "downloading" and the choice left by "put off".
        updateApi->release();
        withdrawOffer();
        checker->setSkipped({});
        checker->setLater({});
        c.reach();
        ScreenHarness::settle();
        EXPECT_EQ(button->dotShown(), c.dot) << c.name;
        EXPECT_EQ(button->button()->toolTip(), c.toolTip) << c.name;
        EXPECT_EQ(button->button()->accessibleName(), c.label) << c.name;
        // name is a const char*, so == on it directly would compare addresses and not the text.
        if (c.dot && std::string(c.name) == "offered")
            ScreenHarness::saveScreen(backdrop, QStringLiteral("settings-button"), QStringLiteral("dot"));
    }
}

}  // namespace
