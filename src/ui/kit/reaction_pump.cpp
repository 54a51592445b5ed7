#include "ui/kit/reaction_pump.h"

#include <QMetaObject>

ReactionPump& ReactionPump::shared()
{
    static ReactionPump pump;
    return pump;
}

quint64 ReactionPump::add(QObject* context, std::function<void()> reaction)
{
    const quint64 order = nextOrder_++;
    reactions_.emplace(order, Reaction{context, std::move(reaction)});
    QObject::connect(context, &QObject::destroyed, this, [this, order] {
        reactions_.erase(order);
        queued_.erase(order);
    });
    return order;
}

void ReactionPump::post(quint64 order)
{
    queued_.insert(order);
    if (flushScheduled_)
        return;
    flushScheduled_ = true;
    QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
}

void ReactionPump::flush()
{
    flushScheduled_ = false;
    // A reaction may change a model and so queue reactions again, its own
    // included; those run in a later round, each round in attach order.
    while (!queued_.empty()) {
        std::set<quint64> round;
        round.swap(queued_);
        for (const quint64 order : round) {
            const auto found = reactions_.find(order);
            if (found == reactions_.end() || !found->second.context)
                continue;
            // A copy: the reaction may attach others or destroy its context.
            const std::function<void()> run = found->second.run;
            run();
        }
    }
}
