/*
 * Checks the rules the main window decides by, without opening a window: where files go, what the
 * launch arguments mean, which messages are accepted and which layers show. Most tests run a table
 * of named cases through one function and compare its result, so a new rule is usually a new row.
 * The message tests instead write messages and read them back, then feed the readers lines that
 * must be refused.
 */
#include "ui/main/copy_messages.h"
#include "ui/main/file_routing.h"
#include "ui/main/launch_arguments.h"
#include "ui/main/window_layers.h"

#include <gtest/gtest.h>

namespace {

// The same paths are routed twice: `opened` depends on the paths alone, `dropped` also on the mode
// and on whether a run is under way.
struct RouteCase {
    const char* name;
    QStringList paths;
    AppMode mode;
    bool runUnderWay;
    FileRoute opened;
    FileRoute dropped;
};

// One caption file among the paths sends them all to the editor, whatever the case of its suffix;
// a name like "mysrt" has no suffix and counts as a video. A drop in the editor stays there, even
// an empty one, which is refused at home. During a run a dropped video is refused, but dropped
// captions still go to the editor.
TEST(FileRouting, CaptionFilesGoToTheEditorAndVideosToTranscription)
{
    const auto home = AppMode::home;
    const auto transcribe = AppMode::transcribe;
    const auto edit = AppMode::edit;
    const std::vector<RouteCase> cases{
        {"nothing", {}, home, false, FileRoute::nothing, FileRoute::refused},
        {"one video", {"/v/a.mp4"}, home, false, FileRoute::transcribe, FileRoute::transcribe},
        {"two videos", {"/v/a.mp4", "/v/b.mov"}, transcribe, false, FileRoute::transcribe, FileRoute::transcribe},
        {"upper-case .SRT with a video", {"/v/a.mp4", "/v/a.SRT"}, home, false, FileRoute::editor, FileRoute::editor},
        {".ass alone", {"/v/a.ass"}, transcribe, false, FileRoute::editor, FileRoute::editor},
        {".Ssa", {"/v/a.Ssa"}, home, false, FileRoute::editor, FileRoute::editor},
        {"a name ending in srt is no caption file", {"/v/mysrt"}, home, false, FileRoute::transcribe,
         FileRoute::transcribe},
        {"video in the editor", {"/v/a.mp4"}, edit, false, FileRoute::transcribe, FileRoute::editor},
        {"video while a run is under way", {"/v/a.mp4"}, transcribe, true, FileRoute::transcribe, FileRoute::refused},
        {"captions while a run is under way", {"/v/a.ASS"}, transcribe, true, FileRoute::editor, FileRoute::editor},
        {"nothing in the editor", {}, edit, false, FileRoute::nothing, FileRoute::editor},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(routeOpened(c.paths), c.opened);
        EXPECT_EQ(routeDrop(c.paths, c.mode, c.runUnderWay), c.dropped);
    }
}

// The web address is left out without spoiling the rest: three URLs give two paths, in their
// order.
TEST(FileRouting, OnlyLocalFilesAreTakenFromDroppedUrls)
{
    const QList<QUrl> urls{QUrl::fromLocalFile("/v/a.mp4"), QUrl("https://example.org/b.mp4"),
                           QUrl::fromLocalFile("/v/c d.srt")};
    EXPECT_EQ(localPaths(urls), (QStringList{"/v/a.mp4", "/v/c d.srt"}));
}

// An empty `openVideo` means that no usable `--open` was given, which is different from one with
// an empty path.
struct ArgumentsCase {
    const char* name;
    QStringList arguments;
    std::optional<QString> openVideo;
    QStringList files;
};

// The first argument is the program and is never a file. Relative paths are resolved against the
// given folder, so "../x/a.srt" from "/work" becomes "/x/a.srt". An `--open` with nothing after it
// is ignored, and a second `--open` is dropped together with its value, which does not end up
// among the files.
TEST(LaunchArguments, TheFirstUsableOpenCountsAndFilesBecomeAbsolute)
{
    const std::vector<ArgumentsCase> cases{
        {"nothing", {"kelvo"}, std::nullopt, {}},
        {"open", {"kelvo", "--open", "clip.mp4"}, "/work/clip.mp4", {}},
        {"open last", {"kelvo", "--open"}, std::nullopt, {}},
        {"only the first open", {"kelvo", "--open", "/a.mp4", "--open", "/b.mp4"}, "/a.mp4", {}},
        {"files", {"kelvo", "../x/a.srt", "/v/b.mp4"}, std::nullopt, {"/x/a.srt", "/v/b.mp4"}},
        {"files and open", {"kelvo", "a.srt", "--open", "b.mp4", "c.mp4"}, "/work/b.mp4", {"/work/a.srt", "/work/c.mp4"}},
        {"other options are no files", {"kelvo", "--verbose", "-x"}, std::nullopt, {}},
    };
    for (const ArgumentsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LaunchArguments launch = parseLaunchArguments(c.arguments, "/work");
        EXPECT_EQ(launch.openVideo, c.openVideo);
        EXPECT_EQ(launch.files, c.files);
    }
}

// Each message is written by one function and read by its counterpart, so a change of the format
// has to be made on both sides.
TEST(CopyMessages, WhatIsSentIsReadBack)
{
    const auto hello = CopyMessages::readCommand(CopyMessages::hello(1'700'000'000'123));
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->kind, CopyMessages::Command::Kind::hello);
    // This value does not fit in 32 bits, so it also shows that the date is not cut short on the
    // way.
    EXPECT_EQ(hello->executableDate, 1'700'000'000'123);
    // The space and the non-ASCII letter must survive the encoding.
    const auto activate = CopyMessages::readCommand(CopyMessages::activate({"/v/a b.mp4", "/v/ü.srt"}));
    ASSERT_TRUE(activate);
    EXPECT_EQ(activate->paths, (QStringList{"/v/a b.mp4", "/v/ü.srt"}));
    EXPECT_EQ(CopyMessages::readCommand(CopyMessages::quit())->kind, CopyMessages::Command::Kind::quit);
    EXPECT_EQ(CopyMessages::readLaunched(CopyMessages::launchedReply(42)), 42);
    EXPECT_EQ(CopyMessages::readQuitting(CopyMessages::quittingReply(false)), false);
    EXPECT_TRUE(CopyMessages::readActivated(CopyMessages::activatedReply()));
}

// Reading is strict: commands are case-sensitive, extra or missing keys and wrong types are
// refused, and a date must be a whole number in range. Paths must be absolute, without ".." or a
// null character, and one bad entry refuses the whole list.
TEST(CopyMessages, AnythingElseIsIgnored)
{
    // The padding of the last line alone has `maxLineLength` characters, so that line is over the
    // limit.
    const std::vector<QByteArray> refused{
        "",
        "not json",
        "[\"quit\"]",
        R"({"command":"Quit"})",
        R"({"command":"quit","extra":1})",
        R"({"command":"hello"})",
        R"({"command":"hello","executableDate":"12"})",
        R"({"command":"hello","executableDate":1.5})",
        R"({"command":"hello","executableDate":1e300})",
        R"({"command":"activate"})",
        R"({"command":"activate","paths":"/v/a.mp4"})",
        R"({"command":"activate","paths":["relative.mp4"]})",
        R"({"command":"activate","paths":["file:///v/a.mp4"]})",
        R"({"command":"activate","paths":["/v/../etc/passwd"]})",
        R"({"command":"activate","paths":["/v/a.mp4",3]})",
        R"({"command":"activate","paths":["/v/a\u0000.mp4"]})",
        R"({"command":"open","paths":["/v/a.mp4"]})",
        "{\"command\":\"quit\",\"pad\":\"" + QByteArray(CopyMessages::maxLineLength, 'x') + "\"}",
    };
    for (const QByteArray& line : refused) {
        // Cut to 80 bytes, or a failure in the padded line would print all of it.
        SCOPED_TRACE(line.left(80).toStdString());
        EXPECT_FALSE(CopyMessages::readCommand(line));
    }
    // Replies are held to the same strictness: a string in place of a boolean, an extra key, and
    // an `activated` that is not true.
    EXPECT_FALSE(CopyMessages::readQuitting(R"({"quitting":"yes"})"));
    EXPECT_FALSE(CopyMessages::readLaunched(R"({"launched":1,"pid":2})"));
    EXPECT_FALSE(CopyMessages::readActivated(R"({"activated":false})"));
}

// Fields that a row does not name keep their defaults, in the state as in the expected layers.
struct LayersCase {
    const char* name;
    WindowState state;
    WindowLayers layers;
};

// The mode decides the mode switch, status pill and engine glow; the account decides the gate.
// Signed out, blocked and unverified bring the gate up, while signed in and checking do not. The
// welcome card takes the place of both the gate and the update prompt. A drag highlights the
// window even with the gate up.
TEST(WindowLayers, EachLayerShowsInItsStates)
{
    using Kind = AccountState::Kind;
    const std::vector<LayersCase> cases{
        {"first start, welcome over everything",
         {.mode = AppMode::home, .welcomed = false, .showWelcome = true, .account = Kind::signedOut},
         {.statusPill = true, .welcome = true}},
        {"welcomed and signed out: the gate",
         {.mode = AppMode::home, .welcomed = true, .account = Kind::signedOut},
         {.statusPill = true, .accountGate = true, .updatePrompt = true}},
        {"welcome asked again hides the gate and the prompt",
         {.mode = AppMode::transcribe, .welcomed = true, .showWelcome = true, .account = Kind::pending},
         {.modeSwitch = true, .statusPill = true, .engineGlow = true, .welcome = true}},
        {"signed in: nothing covers",
         {.mode = AppMode::edit, .welcomed = true, .account = Kind::signedIn},
         {.modeSwitch = true, .updatePrompt = true}},
        {"checking the token: nothing covers",
         {.mode = AppMode::edit, .welcomed = true, .account = Kind::checking},
         {.modeSwitch = true, .updatePrompt = true}},
        {"blocked, dragging files",
         {.mode = AppMode::transcribe, .dropTargeted = true, .welcomed = true, .account = Kind::blocked},
         {.modeSwitch = true, .statusPill = true, .engineGlow = true, .dropHighlight = true, .accountGate = true,
          .updatePrompt = true}},
        {"needs terms, unverified: the gate",
         {.mode = AppMode::edit, .welcomed = true, .account = Kind::unverified},
         {.modeSwitch = true, .accountGate = true, .updatePrompt = true}},
    };
    for (const LayersCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowLayers(c.state), c.layers);
    }
}

}  // namespace
