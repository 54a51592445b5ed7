/*
 * Compares the engine's look with one table of states, first on a pill and a glow set by hand,
 * then on the window's own pair as the model changes. The table test checks engineLook against
 * literal values and the widgets against engineLook's result, which lets the model test use the
 * look without repeating the texts. The last test checks that the glow lets the pointer reach the
 * widgets beneath it.
 */
#include "transcribe_screen_fixture.h"

#include "ui/kit/theme.h"
#include "ui/shared/start_card.h"
#include "ui/main/start_screen_button.h"
#include "ui/transcribe/engine_glow.h"
#include "ui/transcribe/engine_look.h"
#include "ui/transcribe/engine_symbol.h"
#include "ui/transcribe/status_pill.h"

#include <QLabel>

namespace {

using ScreenHarness::saveScreen;
using ScreenHarness::settle;

// The texts are UTF-8 bytes, some with an ellipsis, so the test reads them back with fromUtf8.
struct LookCase {
    EngineDisplay engine;
    QColor color;
    const char* title;
    const char* detail;
    const char* symbol;
    SymbolEffect effect;
    // Decides whether color shows: the pill's tint has alpha 0.28 and the glow 1 when true, both 0
    // when false. Paused and reconnecting count as active too.
    bool active;
};

// One pill and one glow pass through the rows in this order, so each row also tests the change
// from the row before: offline, for example, must clear the tint that reconnecting left.
const std::vector<LookCase> looks = {
    {EngineDisplay::off, Theme::gray, "Not ready", "Sign in to transcribe", "power", SymbolEffect::none, false},
    {EngineDisplay::warming, Theme::orange, "Getting ready", "A few seconds…", "hourglass", SymbolEffect::variableColor, false},
    {EngineDisplay::ready, Theme::green, "Ready to transcribe", "Everything is working", "checkmark.circle.fill", SymbolEffect::none, false},
    {EngineDisplay::transcribing, Theme::green, "Transcribing", "Watching the signer", "eye.fill", SymbolEffect::breathe, true},
    {EngineDisplay::paused, Theme::yellow, "Paused", "The video is paused", "pause.fill", SymbolEffect::none, true},
    {EngineDisplay::reconnecting, Theme::purple, "Reconnecting…", "The video keeps playing", "arrow.clockwise", SymbolEffect::rotate, true},
    {EngineDisplay::offline, Theme::orange, "No connection", "Trying again…", "wifi.exclamationmark", SymbolEffect::none, false},
};

TEST(EngineStatusViews, ShowEachStateAsTheTableSays)
{
    auto& pill = *new StatusPill(EngineDisplay::ready);
    ScreenHarness::Backdrop backdrop(&pill);
    EngineGlow glow(EngineDisplay::ready);
    for (const LookCase& c : looks) {
        SCOPED_TRACE(c.title);
        const EngineLook look = engineLook(c.engine);
        EXPECT_EQ(look.color, c.color);
        EXPECT_EQ(look.title, QString::fromUtf8(c.title));
        EXPECT_EQ(look.detail, QString::fromUtf8(c.detail));
        EXPECT_EQ(look.symbol, QString::fromUtf8(c.symbol));
        EXPECT_EQ(look.effect, c.effect);
        EXPECT_EQ(look.active, c.active);

        pill.setEngine(c.engine);
        glow.setEngine(c.engine);
        settle();
        EXPECT_EQ(pill.title()->text(), look.title);
        EXPECT_EQ(pill.detail()->text(), look.detail);
        EXPECT_EQ(pill.accessibleName(), QStringLiteral("Status: ") + look.title);
        // The tolerance leaves room for alpha rounded to a whole channel value: 0.28 in 8 bits is
        // 71/255, about 0.2784.
        EXPECT_NEAR(pill.tint().alphaF(), c.active ? 0.28 : 0, 0.002);
        EXPECT_NEAR(glow.color().alphaF(), c.active ? 1 : 0, 0.002);
        // An inactive color is fully transparent, so its hue is left open. rgb() ignores alpha,
        // which lets the faint tint equal the opaque table color.
        if (c.active) {
            EXPECT_EQ(pill.tint().rgb(), c.color.rgb());
            EXPECT_EQ(glow.color().rgb(), c.color.rgb());
        }
        // A still symbol stops ticking once its replacement is over.
        const bool moves = c.effect != SymbolEffect::none;
        EXPECT_TRUE(QTest::qWaitFor([&] { return pill.symbol()->moving() == moves; }, 10'000));
        QTest::qWait(400);  // past the pill's fade, for the picture
        saveScreen(backdrop, QStringLiteral("status-pill"), QString::fromUtf8(c.symbol));
    }
}

struct FollowCase {
    const char* what;
    // Applied to the model as the earlier cases left it; an empty function checks the state the
    // fixture starts in.
    std::function<void(AppModel&)> change;
    EngineDisplay shown;
};

TEST_F(TranscribeScreenTest, ThePillAndTheGlowFollowTheModel)
{
    auto* pill = view->statusPillSlot()->findChild<StatusPill*>();
    auto* glow = view->engineGlowLayer()->findChild<EngineGlow*>();
    ASSERT_NE(pill, nullptr);
    ASSERT_NE(glow, nullptr);
    // The order matters, as the changes add up: "back" only reconnects, yet shows transcribing
    // because the run is still running, and "finished" shows ready because the model is still
    // ready and connected.
    const std::vector<FollowCase> cases = {
        {"signed out", [](AppModel&) {}, EngineDisplay::off},
        {"engine starting", [](AppModel& m) { m.setWarming(true); }, EngineDisplay::warming},
        {"ready and connected", [](AppModel& m) { m.setWarming(false); m.setModelReady(true); m.setConnected(true); },
         EngineDisplay::ready},
        {"running", [](AppModel& m) { m.setRun(RunState::running); }, EngineDisplay::transcribing},
        {"connection drops", [](AppModel& m) { m.setConnected(false); }, EngineDisplay::reconnecting},
        {"back", [](AppModel& m) { m.setConnected(true); }, EngineDisplay::transcribing},
        {"paused", [](AppModel& m) { m.setRun(RunState::paused); }, EngineDisplay::paused},
        {"finished", [](AppModel& m) { m.setRun(RunState::finished); }, EngineDisplay::ready},
        {"lost while idle", [](AppModel& m) { m.setConnected(false); m.setConnectionLost(true); },
         EngineDisplay::offline},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*model);
        settle();
        EXPECT_EQ(model->engine(), c.shown);
        // The titles in the looks table all differ, so the title alone tells which state the pill
        // shows.
        EXPECT_EQ(pill->title()->text(), engineLook(c.shown).title);
        EXPECT_EQ(glow->engine(), c.shown);
    }
}

TEST_F(TranscribeScreenTest, ClicksGoThroughTheGlow)
{
    model->setModelReady(true);
    model->setConnected(true);
    model->setRun(RunState::running);
    settle();
    // With the glow layer hidden, the hit checks below would pass without proving anything.
    ASSERT_TRUE(view->engineGlowLayer()->isVisible());
    for (QWidget* beneath : {view->startScreenButton(), static_cast<QWidget*>(screen->startCard())}) {
        const QPoint at = beneath->mapTo(window.get(), QPoint(4, beneath->height() / 2));
        // childAt returns the deepest widget at the point, which may be a child of the card, so a
        // descendant counts as a hit too.
        QWidget* hit = window->childAt(at);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit == beneath || beneath->isAncestorOf(hit)) << hit->metaObject()->className();
    }
    model->setRun(RunState::idle);
}

}  // namespace
