// The stand-in sign engine. It reads frame records on its standard input
// until that closes, says once that it is ready, and answers every frame
// with one "frame" line whose movement record measures the picture's motion
// (movement_record.h). Diagnostics go to standard error; a malformed frame
// ends it with status 2. KELVO_ENGINE_MODE makes it misbehave for tests
// (engine_mode.h). Standard library only.

#include "sign-engine/base64.h"
#include "sign-engine/engine_frame.h"
#include "sign-engine/engine_mode.h"
#include "sign-engine/motion_meter.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int statusBadInput = 2;
constexpr int statusExitMode = 3;

// Each line goes out at once: the host reads lines as they come.
void printLine(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string number(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string frameLine(const std::string& data, double time, int flag)
{
    return R"({"type":"frame","d":")" + data + R"(","t":)" + number(time) + R"(,"f":)" + std::to_string(flag)
        + "}";
}

// Everything a host must shrug off: not JSON, no type, an unknown type,
// records that aren't Base64 or not 1,040 bytes, a flag beyond a byte, and
// a line that arrives in two pieces.
void printBadLines(const movement::Bytes& record, double time)
{
    printLine("");
    printLine("not json at all");
    printLine(R"(["type","frame"])");
    printLine(R"({"kind":"frame"})");
    printLine(R"({"type":"mystery","d":"AAAA"})");
    printLine(R"({"type":"frame","d":"@@not base64@@","t":1,"f":1})");
    printLine(frameLine(base64(record.data(), record.size() - 1), time, 1));
    std::vector<std::uint8_t> longer(record.begin(), record.end());
    longer.push_back(0);
    printLine(frameLine(base64(longer.data(), longer.size()), time, 1));
    printLine(frameLine(base64(record.data(), record.size()), time, 256));
    const std::string split = R"({"type":"mystery","note":"sent in two pieces"})";
    std::fwrite(split.data(), 1, split.size() / 2, stdout);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    printLine(split.substr(split.size() / 2));
}

[[noreturn]] void hang()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

int main()
{
    const char* const modeText = std::getenv("KELVO_ENGINE_MODE");
    const std::optional<EngineMode> mode = EngineMode::parse(modeText ? modeText : "");
    if (!mode) {
        std::fprintf(stderr, "sign engine: KELVO_ENGINE_MODE \"%s\" is not a list of known modes\n", modeText);
        return statusBadInput;
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(mode->readyDelayMs));
    if (mode->ready)
        printLine(mode->sandboxed ? R"({"type":"ready","sandboxed":true})" : R"({"type":"ready","sandboxed":false})");

    MotionMeter meter;
    std::uint64_t answered = 0;
    for (;;) {
        const EngineFrame::Read read = EngineFrame::read(stdin);
        if (std::holds_alternative<EngineFrame::End>(read))
            return EXIT_SUCCESS;
        if (const auto* fault = std::get_if<EngineFrame::Fault>(&read)) {
            std::fprintf(stderr, "sign engine: %s\n", fault->message.c_str());
            return statusBadInput;
        }
        const EngineFrame& frame = std::get<EngineFrame>(read);
        std::this_thread::sleep_for(std::chrono::milliseconds(mode->slowMs));

        const movement::Record record = meter.measure(frame);
        const movement::Bytes bytes = movement::encode(record);
        if (mode->badLines)
            printBadLines(bytes, frame.time);
        printLine(frameLine(base64(bytes.data(), bytes.size()), frame.time, record.moving() ? 1 : 0));

        ++answered;
        if (mode->exitAfter && answered >= *mode->exitAfter)
            return statusExitMode;
        if (mode->hangAfter && answered >= *mode->hangAfter)
            hang();
    }
}
