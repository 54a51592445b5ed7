/*
 * Checks how the shared pump turns model signals into reactions: they wait until the changing
 * operation is over, run once however often the signal came, and stop with the screen they were
 * attached for. settle() turns the event loop so that queued reactions run.
 */
#include "ui/kit/reaction_pump.h"

#include "screen_harness.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

// A model whose operation announces its change before it is finished.
class Counter : public QObject {
    Q_OBJECT

public:
    int value = 0;
    bool inside = false;

    // Both signals go out while inside is true, so a reaction called directly by the signal would
    // see the unfinished state, and would run twice.
    void increase()
    {
        inside = true;
        ++value;
        emit changed();
        emit changed();
        inside = false;
    }

signals:
    void changed();
};

TEST(ReactionPump, ReactionsRunOnceAfterTheOperationInAttachOrder)
{
    Counter model;
    QObject screen;
    std::vector<QString> ran;
    ReactionPump::shared().attach(&model, &Counter::changed, &screen, [&] {
        EXPECT_FALSE(model.inside);
        ran.push_back(QStringLiteral("first %1").arg(model.value));
    });
    ReactionPump::shared().attach(&model, &Counter::changed, &screen, [&] { ran.push_back(QStringLiteral("second")); });

    model.increase();
    EXPECT_TRUE(ran.empty());
    ScreenHarness::settle();
    EXPECT_EQ(ran, (std::vector<QString>{QStringLiteral("first 1"), QStringLiteral("second")}));
}

TEST(ReactionPump, AReactionThatChangesTheModelQueuesTheOthersAgain)
{
    Counter model;
    QObject screen;
    std::vector<int> seen;
    // Values 1 and 2 each raise the model again from within the reaction, which queues it anew; at
    // 3 it stops. One settle() has to work through all three rounds.
    ReactionPump::shared().attach(&model, &Counter::changed, &screen, [&] {
        seen.push_back(model.value);
        if (model.value < 3)
            model.increase();
    });
    model.increase();
    ScreenHarness::settle();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(ReactionPump, AGoneScreenNoLongerReacts)
{
    Counter model;
    int reactions = 0;
    {
        QObject screen;
        ReactionPump::shared().attach(&model, &Counter::changed, &screen, [&] { ++reactions; });
        // This reaction is still queued when the screen is destroyed, so it has to be dropped; the
        // later increase covers new signals.
        model.increase();
    }
    ScreenHarness::settle();
    model.increase();
    ScreenHarness::settle();
    EXPECT_EQ(reactions, 0);
}

}  // namespace

#include "reaction_pump_test.moc"
