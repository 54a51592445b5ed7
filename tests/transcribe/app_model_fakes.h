#pragma once

#include "media/conversion_failure.h"
#include "media/video_failure.h"
#include "platform/user_defaults.h"
#include "transcribe/app_model.h"

#include <QTemporaryDir>

#include <deque>
#include <map>
#include <memory>

struct FakeEngine final : ModelEngine {
    std::optional<QString> failure;
    bool running = false;
    int starts = 0;
    bool startedWithOffensive = false;
    QString startedWithToken;

    std::optional<QString> start(const bool showOffensive, const QUrl&, const QString& token, const QString&) override
    {
        ++starts;
        startedWithOffensive = showOffensive;
        startedWithToken = token;
        return failure;
    }
    bool isRunning() const override { return running; }
};

struct FakeAccount final : ModelAccount {
    AccountState current = AccountState::signedIn(QStringLiteral("ana"));
    std::optional<QString> token = QStringLiteral("token");
    std::optional<double> left;
    std::function<void()> pendingRefresh;

    AccountState state() const override { return current; }
    std::optional<QString> storedToken() const override { return token; }
    QUrl socketUrl() const override { return QUrl(QStringLiteral("ws://127.0.0.1:1/socket")); }
    std::optional<double> minutesLeft() const override { return left; }
    void refresh(std::function<void()> done) override { pendingRefresh = std::move(done); }
};

struct FakeUpdates final : ModelUpdates {
    std::function<void()> pendingCheck;
    void check(std::function<void()> done) override { pendingCheck = std::move(done); }
};

// Videos by path: their probe, whether they need converting and the
// pictures the preview gets; every read is logged.
struct FakeMedia final : VideoMedia {
    struct Video {
        double duration = 10;
        QSizeF size{640, 480};
        std::optional<QString> reason;
        std::optional<QString> conversionFailure;
        bool exactThumbnail = false;
    };
    std::map<QString, Video> videos;
    mutable QStringList reads;

    const Video& video(const QString& path) const
    {
        const auto found = videos.find(path);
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
        return path + QStringLiteral(".copy.mp4");
    }
    std::optional<VideoPlayer::Thumbnail> thumbnail(const QString& path, const double time, int) const override
    {
        reads << QStringLiteral("thumbnail %1").arg(time);
        return VideoPlayer::Thumbnail{picture(1), video(path).exactThumbnail};
    }
    QImage frameImage(const QString&, const double time, std::stop_token) const override
    {
        reads << QStringLiteral("frame %1").arg(time);
        return picture(2);
    }
    // A picture told apart by its width.
    static QImage picture(const int width) { return QImage(width, 1, QImage::Format_ARGB32); }
};

struct FakeDialogs final : AppDialogs {
    std::optional<QString> chosen;
    bool confirms = true;
    QStringList asked;  // title and text of every confirmation

    std::optional<QString> chooseVideo(const QString&, const QString&) override { return chosen; }
    bool confirm(const QString& title, const QString& text, const QString&) override
    {
        asked << title << text;
        return confirms;
    }
};

// Slow steps wait until the test runs them, in any order it likes.
struct ManualTasks final : ModelTasks {
    std::deque<std::function<Continuation()>> work;
    std::deque<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;

    void offMain(std::function<Continuation()> w) override { work.push_back(std::move(w)); }
    void after(const std::chrono::milliseconds delay, std::function<void()> task) override
    {
        timers.emplace_back(delay, std::move(task));
    }
    // Runs the slow step at `index` and then its continuation.
    void runWork(const std::size_t index = 0)
    {
        const auto w = std::move(work.at(index));
        work.erase(work.begin() + std::ptrdiff_t(index));
        w()();
    }
    // Fires the timers queued so far, in order.
    void fireTimers()
    {
        auto due = std::move(timers);
        timers.clear();
        for (auto& [delay, task] : due)
            task();
    }
    // Runs everything, including what the steps queue, until nothing is left.
    void settle()
    {
        while (!work.empty() || !timers.empty()) {
            while (!work.empty())
                runWork();
            fireTimers();
        }
    }
};

struct AppModelFixture {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("settings.json"))};
    FakeEngine* engine = nullptr;
    FakeAccount* account = nullptr;
    FakeUpdates* updates = nullptr;
    std::shared_ptr<FakeMedia> media = std::make_shared<FakeMedia>();
    FakeDialogs* dialogs = nullptr;
    ManualTasks* tasks = nullptr;
    std::unique_ptr<AppModel> model;

    AppModelFixture() { makeModel(); }

    void makeModel()
    {
        auto e = std::make_unique<FakeEngine>();
        auto a = std::make_unique<FakeAccount>();
        auto u = std::make_unique<FakeUpdates>();
        auto d = std::make_unique<FakeDialogs>();
        auto t = std::make_unique<ManualTasks>();
        engine = e.get();
        account = a.get();
        updates = u.get();
        dialogs = d.get();
        tasks = t.get();
        model = std::make_unique<AppModel>(
            AppModel::Ports{std::move(e), std::move(a), std::move(u), media, std::move(d), std::move(t)}, defaults);
    }

    // Opens a video the fake media knows and finishes loading it.
    void openLoaded(const QString& path = QStringLiteral("/videos/a.mp4"), const double duration = 10)
    {
        media->videos[path].duration = duration;
        model->openVideo(path);
        tasks->settle();
    }
};
