/*
 * Stands in for the things AppModel talks to, and builds a model from these fakes. The model owns
 * most of them, while AppModelFixture keeps plain pointers through which a test sets answers and
 * reads what was recorded. Steps that would take time are held back: account and update callbacks
 * wait in their fakes, and slow work and timers wait in ManualTasks. Playback is the exception, as
 * it runs on a real worker thread; script() lets it meet the main thread at chosen media times,
 * and waitForRun() keeps the main thread's queue going meanwhile.
 */
#pragma once

#include "media/conversion_failure.h"
#include "media/fake_frame_source.h"
#include "media/fake_playback_clock.h"
#include "media/video_failure.h"
#include "platform/user_defaults.h"
#include "support/manual_tasks.h"
#include "transcribe/app_model.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// The run's worker calls the engine on its own thread: all it records is
// guarded.
struct FakeEngine final : ModelEngine {
    // What start() returns; unset unless a test wants the start to fail.
    std::optional<QString> failure;
    // Set by the test alone: start() leaves it as it is, and only stop() clears it.
    bool running = false;
    // Atomic so that isReady() may be called from the worker. It is separate from the ready event,
    // which doesn't change it.
    std::atomic<bool> ready = true;
    int starts = 0;
    bool startedWithOffensive = false;
    QString startedWithToken;
    // The model's own handlers, kept here so that a test can call them as the engine would.
    Events events;

    // Pictures are reduced to their size, which together with the box is what the tests can check.
    struct Frame {
        QSize size;
        std::optional<QRectF> box;
    };
    // The commands in order: "clear", "accept", "refuse", "end", "ping",
    // "stop" and "stop waiting".
    QStringList calls() const { return read(calls_); }
    std::vector<Frame> frames() const { return read(frames_); }

    void setEvents(Events e) override { events = std::move(e); }
    // Counts the attempt even when it returns a failure, and reports no ready event: the test does
    // that when it wants the warm-up to end. Starts don't appear in calls().
    std::optional<QString> start(const bool showOffensive, const QUrl&, const QString& token, const QString&) override
    {
        ++starts;
        startedWithOffensive = showOffensive;
        startedWithToken = token;
        return failure;
    }
    void stop(const bool wait) override
    {
        // The two names let a test tell a stop that waits for the engine from one that doesn't.
        call(wait ? "stop waiting" : "stop");
        running = false;
    }
    bool isRunning() const override { return running; }
    bool isReady() const override { return ready; }
    void setAccepting(const bool accepting) override { call(accepting ? "accept" : "refuse"); }
    void submitFrame(const QImage& picture, const std::optional<QRectF>& box) override
    {
        const std::lock_guard lock(mutex_);
        frames_.push_back({picture.size(), box});
    }
    void clearText() override { call("clear"); }
    void sendEnd() override { call("end"); }
    void pingNow() override { call("ping"); }
    QString logPath() const override { return QStringLiteral("/logs/engine.log"); }

private:
    void call(const char* command)
    {
        const std::lock_guard lock(mutex_);
        calls_ << QString::fromLatin1(command);
    }
    // Takes the member by reference and copies it under the lock. Passed by value, it would be
    // copied before the lock is taken, while the worker may be appending.
    template <typename T>
    T read(const T& value) const
    {
        const std::lock_guard lock(mutex_);
        return value;
    }
    // Mutable because the const getters have to lock it too.
    mutable std::mutex mutex_;
    QStringList calls_;
    std::vector<Frame> frames_;
};

struct FakeAccount final : ModelAccount {
    AccountState current = AccountState::signedIn(QStringLiteral("ana"));
    std::optional<QString> token = QStringLiteral("token");
    std::optional<double> left;
    // The callback of the latest refresh, held until the test calls it. The fake never calls it
    // itself, and a second refresh replaces the first one's callback.
    std::function<void()> pendingRefresh;

    AccountState state() const override { return current; }
    std::optional<QString> storedToken() const override { return token; }
    QUrl socketUrl() const override { return QUrl(QStringLiteral("ws://127.0.0.1:1/socket")); }
    std::optional<double> minutesLeft() const override { return left; }
    int refreshes = 0;
    void refresh(std::function<void()> done) override
    {
        ++refreshes;
        pendingRefresh = std::move(done);
    }
    // Adds two entries per call, the reason and then the message, and leaves the current state
    // alone.
    void apply(const QString& reason, const QString& message) override { applied << reason << message; }
    void logout() override
    {
        ++logouts;
        // Changes the state without calling onStateChanged; a test that needs the notification
        // calls it itself.
        current = AccountState::signedOut();
    }
    void setOnApproved(std::function<void()> approved) override { onApproved = std::move(approved); }
    void setOnStateChanged(std::function<void()> changed) override { onStateChanged = std::move(changed); }

    QStringList applied;  // reason and message of every refusal
    int logouts = 0;
    // Kept for the test to call, as when an account is approved while the app is open.
    std::function<void()> onApproved;
    std::function<void()> onStateChanged;
};

// Counts what the model asks for and does nothing else; the callback of a check waits in
// pendingCheck until a test runs it.
struct FakeUpdates final : ModelUpdates {
    std::function<void()> pendingCheck;
    int starts = 0;
    int checks = 0;
    int abandoned = 0;
    void check(std::function<void()> done) override
    {
        ++checks;
        pendingCheck = std::move(done);
    }
    void start() override { ++starts; }
    void abandonDownloads() override { ++abandoned; }
};

// Videos by path: their probe, whether they need converting and the
// pictures the preview gets; every read is logged.
struct FakeMedia final : VideoMedia {
    struct Video {
        double duration = 10;
        QSizeF size{640, 480};
        // Why the video needs converting; unset for one that plays as it is.
        std::optional<QString> reason;
        // If set, converting throws ConversionFailure with this text instead of returning a copy.
        std::optional<QString> conversionFailure;
        bool exactThumbnail = false;
    };
    std::map<QString, Video> videos;
    // Mutable because the const reads log themselves. An entry is added before the path is looked
    // up, so a failed read is logged too; play() logs nothing.
    mutable QStringList reads;

    const Video& video(const QString& path) const
    {
        const auto found = videos.find(path);
        // An unknown path behaves like a file without video, so a test has to add its videos
        // before the model opens them.
        if (found == videos.end())
            throw VideoFailure::noVideoTrack();
        return found->second;
    }
    VideoPlayer::Probe probe(const QString& path) const override
    {
        reads << QStringLiteral("probe ") + path;
        const Video& v = video(path);
        return {v.duration, v.size};
    }
    std::optional<QString> conversionReason(const QString& path) const override { return video(path).reason; }
    QString compatibleCopy(const QString& path) const override
    {
        reads << QStringLiteral("convert ") + path;
        if (const auto failure = video(path).conversionFailure)
            throw ConversionFailure(*failure);
        // "/videos/a.avi" becomes "/videos/a.avi.copy.mp4". That is a path of its own, so probing
        // the copy throws unless the test has added it to the videos as well.
        return path + QStringLiteral(".copy.mp4");
    }
    std::optional<VideoPlayer::Thumbnail> thumbnail(const QString& path, const double time, int) const override
    {
        reads << QStringLiteral("thumbnail %1").arg(time);
        // Thumbnails are 1 pixel wide and the pictures from frameImage() 2, so a test can tell
        // which of them the preview shows.
        return VideoPlayer::Thumbnail{picture(1), video(path).exactThumbnail};
    }
    QImage frameImage(const QString&, const double time, std::stop_token) const override
    {
        reads << QStringLiteral("frame %1").arg(time);
        return picture(2);
    }
    // A picture told apart by its width.
    static QImage picture(const int width) { return QImage(width, 1, QImage::Format_ARGB32); }

    // What a run plays, on the run's worker thread; by default the video's
    // frames at 30 a second, 1920 × 1080.
    std::function<bool(VideoPlayer& player, double start, std::optional<double> end,
                       const VideoPlayer::FrameCallback& frame)>
        player;
    bool play(VideoPlayer& p, const QString& path, const double start, const std::optional<double> end,
              const VideoPlayer::FrameCallback& frame) const override
    {
        // A player set by the test takes over completely; the path isn't even looked up then.
        if (player)
            return player(p, start, end, frame);
        return playFrames(p, video(path).duration, start, end, frame);
    }
    static bool playFrames(VideoPlayer& player, const double duration, const double start,
                           const std::optional<double> end, const VideoPlayer::FrameCallback& frame)
    {
        // The source takes a whole number of seconds. Rounding up keeps it long enough: 2.5 s
        // gives 3, where plain truncation would give 2 and end the frames early.
        FakeFrameSource source = evenFrames(30, int(std::ceil(duration)));
        // The source supplies only the times; its pictures are dropped and the large grey frame is
        // handed on instead.
        return player.play(source, start, end, 1.0, [&](const QImage&, const double time) {
            frame(fullHdFrame(), time);
        });
    }
    static QImage fullHdFrame()
    {
        // Built once and then shared, as copies of a QImage refer to the same pixels until one is
        // changed.
        static const QImage frame = [] {
            QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::darkGray);
            return image;
        }();
        return frame;
    }
};

// Answers at once with whatever the test has set, so no dialog ever blocks a test, and records the
// questions.
struct FakeDialogs final : AppDialogs {
    std::optional<QString> chosen;
    bool confirms = true;
    QStringList asked;  // title and text of every confirmation

    std::optional<QString> saveAs;  // the save panel's answer
    QStringList offered;           // suggested name, folder and extension of every save panel
    bool replaces = true;
    QStringList replaceQuestions;

    std::optional<QString> chooseVideo(const QString&, const QString&) override { return chosen; }
    std::optional<QString> chooseSaveFile(const QString& name, const std::optional<QString>& folder,
                                          const QString& extension) override
    {
        // Three entries per panel. A missing folder is written as "(none)", so the entries of
        // later panels keep their places.
        offered << name << folder.value_or(QStringLiteral("(none)")) << extension;
        return saveAs;
    }
    bool askReplace(const CaptionFile::ReplaceQuestion& question) override
    {
        replaceQuestions << question.message;
        return replaces;
    }
    bool confirm(const QString& title, const QString& text, const QString&) override
    {
        // Two entries per confirmation; the third argument isn't recorded.
        asked << title << text;
        return confirms;
    }
};

struct FakeSystem final : ModelSystem {
    struct Hold final : AwakeHold {
        // Holds count themselves in and out, so `held` is back at zero once the model has let go
        // of all of them. With two made and one released, `holds` is 2 and `held` is 1.
        explicit Hold(std::atomic<int>& held) : held_(held) { ++held_; }
        ~Hold() override { --held_; }
        // Refers to the fake's counter, so a hold must not outlive the FakeSystem that made it.
        std::atomic<int>& held_;
    };
    std::atomic<int> held = 0;  // holds alive now
    std::atomic<int> holds = 0;  // holds ever made
    QString reason;
    // The model's handler for waking up; a test calls it to play the wake.
    std::function<void()> woke;
    QStringList copied;

    std::unique_ptr<AwakeHold> keepAwake(const QString& why) override
    {
        ++holds;
        reason = why;
        return std::make_unique<Hold>(held);
    }
    void setOnWake(std::function<void()> w) override { woke = std::move(w); }
    void copyText(const QString& text) override { copied << text; }
};

struct AppModelFixture {
    QTemporaryDir dir;
    // Declared after the folder because its path is taken from there; members are initialized in
    // this order.
    UserDefaults defaults{dir.filePath(QStringLiteral("settings.json"))};
    // Plain pointers into the model's ports: they are valid only while the current model lives,
    // and makeModel() points them at new fakes.
    FakeEngine* engine = nullptr;
    FakeAccount* account = nullptr;
    FakeUpdates* updates = nullptr;
    // Shared rather than handed over, so the videos a test has added remain when the model is made
    // anew.
    std::shared_ptr<FakeMedia> media = std::make_shared<FakeMedia>();
    FakeDialogs* dialogs = nullptr;
    ManualTasks* tasks = nullptr;
    FakeSystem* system = nullptr;
    std::shared_ptr<FakePlaybackClock> clock = std::make_shared<FakePlaybackClock>();
    AppModelTiming timing;
    // Declared last so that it is destroyed first, while the settings, media and clock it uses
    // still exist.
    std::unique_ptr<AppModel> model;

    AppModelFixture() { makeModel(); }

    // May be called again for a second model on the same settings, media and clock. The other
    // fakes are made anew, so their counts and answers start over.
    void makeModel()
    {
        auto e = std::make_unique<FakeEngine>();
        auto a = std::make_unique<FakeAccount>();
        auto u = std::make_unique<FakeUpdates>();
        auto d = std::make_unique<FakeDialogs>();
        auto t = std::make_unique<ManualTasks>();
        auto s = std::make_unique<FakeSystem>();
        // The pointers are taken before the fakes are moved into the ports, since the moved-from
        // owners are empty afterwards.
        engine = e.get();
        account = a.get();
        updates = u.get();
        dialogs = d.get();
        tasks = t.get();
        system = s.get();
        model = std::make_unique<AppModel>(AppModel::Ports{std::move(e), std::move(a), std::move(u), media,
                                                           std::move(d), std::move(t), std::move(s), clock},
                                           defaults, timing);
    }

    // Opens a video the fake media knows and finishes loading it.
    void openLoaded(const QString& path = QStringLiteral("/videos/a.mp4"), const double duration = 10)
    {
        // Adds the path if it is new. A video the test has already set up keeps its other
        // properties and only gets the duration.
        media->videos[path].duration = duration;
        model->openVideo(path);
        // Loading is queued as slow steps that may queue more, so everything is run until nothing
        // is left.
        tasks->settle();
    }
};

// A run's worker really plays on "transcribe.work", on a clock whose waits
// pass at once; a test meets it at chosen media times on the main thread.
using Actions = std::map<double, std::function<void()>>;

// Plays a video of `duration` seconds at 30 frames a second; once the frame
// at or after each action's time has been handed out, the worker waits until
// the action has run on the main thread.
inline void script(AppModelFixture& f, const double duration, Actions actions)
{
    f.media->player = [duration, actions = std::move(actions)](VideoPlayer& player, const double start,
                                                               const std::optional<double> end,
                                                               const VideoPlayer::FrameCallback& frame) {
        // Every playback begins with the first action again. If a run resumes at 2 s, the actions
        // timed before that run once more at its first frame.
        auto next = actions.begin();
        FakeFrameSource source = evenFrames(30, int(std::ceil(duration)));
        return player.play(source, start, end, 1.0, [&](const QImage&, const double time) {
            frame(FakeMedia::fullHdFrame(), time);
            // Runs all the actions that have come due, in order of time. One at 1.01 s waits for
            // the frame at 1.033 s, as the frame at 1 s is too early. The call blocks the worker
            // until the main thread has run the action, so the test must keep its event loop going
            // or both will hang.
            for (; next != actions.end() && next->first <= time; ++next)
                QMetaObject::invokeMethod(QCoreApplication::instance(), next->second, Qt::BlockingQueuedConnection);
        });
    };
}

// Processes events while it waits, which is what lets scripted actions run. It gives up after ten
// seconds and returns false, so the result has to be checked.
inline bool waitForRun(const AppModel& model, const RunState state)
{
    return QTest::qWaitFor([&] { return model.run() == state; }, 10'000);
}

