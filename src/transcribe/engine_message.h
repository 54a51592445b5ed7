#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// One line of the sign engine's standard output that the host acts on: the
// engine is ready, or one movement record for the recognition service. The
// record's bytes are passed on unchanged; the host never looks into them.
struct EngineMessage {
    enum class Kind { ready, frame };

    static constexpr qsizetype recordSize = 1040;

    Kind kind = Kind::ready;
    bool sandboxed = false;  // ready: only a sandboxed engine counts as ready
    QByteArray record;       // frame: exactly recordSize bytes
    double time = 0;         // frame: "t", 0 when missing or not a number
    quint8 flag = 0;         // frame: "f", 0 when missing or not an integer

    // Nothing for a line that isn't a JSON object with a string "type", for
    // other types, and for a frame whose "d" isn't Base64 of exactly
    // recordSize bytes or whose "f" doesn't fit a byte.
    static std::optional<EngineMessage> parse(QByteArrayView line);
};

// Cuts the engine's output into lines at each line feed; a partial last line
// waits for the rest. One per engine process, so that a replaced engine's
// half line never joins the next engine's output. A line that grows beyond
// any the engine has reason to write is dropped, so that a runaway engine
// can't fill the memory.
class EngineLineBuffer {
public:
    static constexpr qsizetype longestLine = 1 << 20;

    QList<QByteArray> take(QByteArrayView bytes);

private:
    QByteArray partial_;
    bool dropping_ = false;  // the rest of an overlong line is still to come
};
