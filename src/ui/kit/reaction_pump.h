#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <set>

// Runs the screens' reactions to model changes after the model operation
// that caused them, never inside it. Qt signals are delivered at once, so a
// reaction that commits or reloads typed text would otherwise re-enter the
// operation that is still running. A reaction attached to a signal is queued
// when the signal fires and runs once, however often it fired, when the
// event loop next turns (or when flush() is called), in attach order.
// Main thread only.
class ReactionPump : public QObject {
    Q_OBJECT

public:
    // The program's one pump.
    static ReactionPump& shared();

    // Queues `reaction` whenever `sender` emits `signal`, while `context`
    // lives.
    template <typename Sender, typename Signal>
    void attach(const Sender* sender, Signal signal, QObject* context, std::function<void()> reaction)
    {
        const quint64 order = add(context, std::move(reaction));
        QObject::connect(sender, signal, context, [this, order] { post(order); });
    }

    // Runs every queued reaction, and the ones they queue in turn, now.
    void flush();
    // Whether a reaction is waiting.
    bool pending() const { return !queued_.empty(); }

private:
    struct Reaction {
        QPointer<QObject> context;
        std::function<void()> run;
    };

    quint64 add(QObject* context, std::function<void()> reaction);
    void post(quint64 order);

    quint64 nextOrder_ = 0;
    std::map<quint64, Reaction> reactions_;
    std::set<quint64> queued_;
    bool flushScheduled_ = false;
};
