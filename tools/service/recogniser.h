#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

// Turns one connection's movement records into text. Each connection of the
// stand-in service gets its own; without one, records are only logged.
class Recogniser {
public:
    virtual ~Recogniser() = default;

    // A movement record while recognition is on ("start" until "stop").
    virtual void movement(double time, quint8 flag, QByteArrayView record) = 0;
    // "end": settle whatever is in progress.
    virtual void end() = 0;
    // "clear": forget the text so far.
    virtual void clear() = 0;

    // The whole settled and in-progress text of the connection.
    std::function<void(const QString& done, const QString& current)> onText;
    std::function<void(bool signing)> onSigning;
};
