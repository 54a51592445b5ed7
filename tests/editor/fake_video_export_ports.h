#pragma once

#include "captions/caption_style.h"
#include "captions/captions.h"
#include "editor/video_export_ports.h"

#include <QStringList>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

// An export the test drives: once started it waits on its worker thread
// until the test ends it or the run stops it (which fails it as the real
// exporter does). Progress is handed over by the test, on the main thread,
// as the real exporter delivers it. The clock moves only when told.
struct FakeVideoExportPorts final : VideoExportPorts {
    struct Hold final : ModelSystem::AwakeHold {
        explicit Hold(int& held) : held_(held) { ++held_; }
        ~Hold() override { --held_; }
        int& held_;
    };

    int held = 0;
    QString awakeReason;
    QStringList shown;
    Clock::time_point clock{};
    std::deque<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;

    void exportVideo(const QString& source, const Captions& captions, const CaptionStyle& style, const QString& output,
                     const CaptionExporter::Progress& progress, std::stop_token stop) override
    {
        std::unique_lock lock(mutex_);
        exported_ << source << output;
        captions_ = captions;
        style_ = style;
        progress_ = progress;
        stop_ = stop;
        ending_.reset();
        ++starts_;
        wake_.notify_all();
        wake_.wait(lock, stop, [this] { return ending_.has_value(); });
        if (stop.stop_requested() && !ending_)
            throw CaptionExporter::Failure::cancelled();
        if (ending_->has_value())
            throw **ending_;
    }
    std::unique_ptr<ModelSystem::AwakeHold> keepAwake(const QString& reason) override
    {
        awakeReason = reason;
        return std::make_unique<Hold>(held);
    }
    void showInFileManager(const QString& path) override { shown << path; }
    Clock::time_point now() const override { return clock; }
    void after(const std::chrono::milliseconds delay, std::function<void()> task) override
    {
        timers.emplace_back(delay, std::move(task));
    }

    // Waits until the next export has begun on its worker thread.
    void awaitStart()
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return starts_ > awaited_; });
        awaited_ = starts_;
    }
    void report(const double fraction)
    {
        const CaptionExporter::Progress progress = [this] {
            const std::lock_guard lock(mutex_);
            return progress_;
        }();
        progress(fraction);
    }
    // Ends the export: written, or failed with the failure.
    void end(std::optional<CaptionExporter::Failure> failure = std::nullopt)
    {
        const std::lock_guard lock(mutex_);
        ending_ = std::move(failure);
        wake_.notify_all();
    }
    bool stopRequested() const
    {
        const std::lock_guard lock(mutex_);
        return stop_.stop_requested();
    }
    // Source and output of every export, in order.
    QStringList exported() const
    {
        const std::lock_guard lock(mutex_);
        return exported_;
    }
    // What the last export drew, and how.
    Captions drawn() const
    {
        const std::lock_guard lock(mutex_);
        return captions_;
    }
    CaptionStyle drawnStyle() const
    {
        const std::lock_guard lock(mutex_);
        return style_;
    }
    void advance(const std::chrono::milliseconds by) { clock += by; }
    // Fires the timers queued so far, in order.
    void fireTimers()
    {
        auto due = std::move(timers);
        timers.clear();
        for (auto& [delay, task] : due)
            task();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    QStringList exported_;
    Captions captions_;
    CaptionStyle style_;
    CaptionExporter::Progress progress_;
    std::stop_token stop_;
    std::optional<std::optional<CaptionExporter::Failure>> ending_;
    int starts_ = 0;
    int awaited_ = 0;
};
