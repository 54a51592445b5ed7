#pragma once

#include "captions/captions.h"
#include "captions/transcript_recorder.h"
#include "media/media_clock.h"
#include "platform/published.h"
#include "platform/serial_queue.h"
#include "platform/shared.h"
#include "transcribe/app_mode.h"
#include "transcribe/app_model_timing.h"
#include "transcribe/engine_display.h"
#include "transcribe/model_ports.h"
#include "transcribe/run_state.h"
#include "transcribe/save_format.h"
#include "transcribe/signer_run.h"
#include "transcribe/signing_span.h"
#include "transcribe/transcript_line.h"
#include "transcribe/video_item.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <optional>
#include <vector>

class UserDefaults;

// The application's one transcription model: the main window's mode, the
// status line, the sign engine's and the connection's state, the opened
// video with its preview and part marks, the signer box, the run's state,
// the live transcript and three user settings. Lives on the main thread;
// every published field has a change signal, emitted on real changes only.
class AppModel final : public QObject {
    Q_OBJECT

public:
    using SaveFormat = ::SaveFormat;

    struct Ports {
        std::unique_ptr<ModelEngine> engine;
        std::unique_ptr<ModelAccount> account;
        std::unique_ptr<ModelUpdates> updates;
        std::shared_ptr<VideoMedia> media;  // shared with the reads still under way
        std::unique_ptr<AppDialogs> dialogs;
        std::unique_ptr<ModelTasks> tasks;
        std::unique_ptr<ModelSystem> system;
        // Paces the runs' playback and times the wait for their last text.
        std::shared_ptr<PlaybackClock> clock = std::make_shared<SteadyPlaybackClock>();
    };

    // Reads the settings from `defaults`, which it keeps writing them to,
    // and the caption style from there too. Starts nothing.
    AppModel(Ports ports, UserDefaults& defaults, AppModelTiming timing = {}, QObject* parent = nullptr);
    // Ends a run still playing without waiting for its last text.
    ~AppModel() override;

    // Asks for the user's attention when a run has finished with a
    // transcript; the window fills it in.
    std::function<void()> requestAttention;

    // The account client and the update checker the model works with, for
    // the screens to follow and act on; none when stand-ins take their place.
    Account* account() const { return ports_.account->account(); }
    Updates* updates() const { return ports_.updates->updates(); }

    // Published fields.
    const QString& status() const { return status_; }
    AppMode mode() const { return mode_; }
    bool modelReady() const { return modelReady_; }
    bool warming() const { return warming_; }
    bool connected() const { return connected_; }
    bool connectionLost() const { return connectionLost_; }
    bool signing() const { return signing_; }
    bool busy() const { return busy_; }
    const std::optional<VideoItem>& video() const { return video_; }
    const std::optional<QString>& loadingVideo() const { return loadingVideo_; }
    // Why the last opening failed, until the next opening begins; empty
    // otherwise. The status says it too, until something else takes its place.
    const QString& openingFailure() const { return openingFailure_; }
    // Null when there is none; at most 1280 pixels wide.
    const QImage& frame() const { return frame_; }
    double playhead() const { return playhead_; }
    double trimStart() const { return trimStart_; }
    std::optional<double> trimEnd() const { return trimEnd_; }
    // Normalised to 0…1 in picture coordinates; (0, 0, 1, 1) is the whole picture.
    QRectF area() const { return area_; }
    RunState run() const { return run_; }
    const std::vector<TranscriptLine>& lines() const { return lines_; }
    const QString& inProgress() const { return inProgress_; }
    bool unsaved() const { return unsaved_; }
    const std::vector<SignerRun>& signers() const { return signers_; }
    const QString& signerName() const { return signerName_; }
    double lagSeconds() const { return lagSeconds_; }
    bool showOffensive() const { return showOffensive_; }
    bool showTimes() const { return showTimes_; }

    void setMode(AppMode mode);
    void setSignerName(const QString& name);
    void setArea(const QRectF& area);
    // Plain values: the part chooser's "Whole video" sets 0 and none.
    void setTrimStart(double seconds);
    void setTrimEnd(std::optional<double> seconds);
    void setLagSeconds(double seconds);
    void setShowOffensive(bool show);
    void setShowTimes(bool show);

    // Read by the run's worker under their own locks.
    const Shared<QRectF>& areaShared() const { return areaShared_; }
    MediaClock& clock() { return clock_; }
    TranscriptRecorder& recorder() { return recorder_; }
    const SigningSpans& signingSpans() const { return signingSpans_; }
    std::optional<double> signingSince() const { return signingSince_; }
    std::optional<double> sentenceStart() const { return sentenceStart_; }
    std::optional<double> endedAt() const { return endedAt_; }

    // Status and small derived values.
    void warmUp();
    void refreshStatus();
    void checkMinutes();
    void checkForUpdates(std::function<void()> done = {});
    bool hasTranscript() const;
    // The non-empty pieces between spaces over the sentences and the text in
    // progress; tabs and line breaks part no words.
    int wordCount() const;
    QString nextSignerName() const;
    QString nextSignerColor() const;
    EngineDisplay engine() const;

    // Video intake, preview and part marks.
    void chooseVideo();
    void openVideo(const QString& path);
    bool confirmDiscard(const QString& title, bool signersCount);
    void clearTranscript();
    void showFrame(int delayMs, double time);
    void cancelPreview();
    void seek(double time);
    void markTrimStart();
    void markTrimEnd();

    // Live transcript lines and signing spans.
    void receiveText(const QString& all, const QString& settled);
    void signingChanged(bool signing);
    void retimeLines();
    SigningSpans allSigningSpans() const;

    // The transcription run.
    void start();
    void pause();
    void resume();
    void stop();

    // Signers, saving, copying and quitting.
    void save(SaveFormat format);
    QString exportText(SaveFormat format) const;
    Captions captionsDocument() const;
    double transcriptEnd() const;
    void nextSigner();
    void removeSigner(const QUuid& id);
    void copyTranscript();
    // The caption editor saved captions for the video `source` (none: no
    // video): the transcript of that same video counts as saved too.
    void captionsSaved(const std::optional<QString>& source);
    // Ends what runs and stops the engine; `reply` runs on the main thread
    // once that is done, which may take as long as a run's last text.
    void quit(std::function<void()> reply);

    // Engine and account events: once, when the application has launched.
    void wireUp();
    void stopEngine();
    void restartEngine();
    void signOut();
    // `done`, when given, runs once the account is up to date.
    void refreshAccount(std::function<void()> done = {});

    // Set by the run's operations and by the engine and account events.
    void setRun(RunState run);
    void setStatus(const QString& status);
    void setModelReady(bool ready);
    void setWarming(bool warming);
    void setConnected(bool connected);
    void setConnectionLost(bool lost);
    void setBusy(bool busy);
    void setQuitting(bool quitting);
    void setEndedAt(std::optional<double> time);

signals:
    void statusChanged();
    void modeChanged();
    void modelReadyChanged();
    void warmingChanged();
    void connectedChanged();
    void connectionLostChanged();
    void signingStateChanged();
    void busyChanged();
    void videoChanged();
    void loadingVideoChanged();
    void openingFailureChanged();
    void frameChanged();
    void playheadChanged();
    void trimStartChanged();
    void trimEndChanged();
    void areaChanged();
    void runChanged();
    void linesChanged();
    void inProgressChanged();
    void unsavedChanged();
    void signersChanged();
    void signerNameChanged();
    void lagSecondsChanged();
    void showOffensiveChanged();
    void showTimesChanged();

private:
    template <typename T>
    void assign(T& field, T value, void (AppModel::*changed)());
    void setVideo(std::optional<VideoItem> video);
    void setLoadingVideo(std::optional<QString> text);
    void setOpeningFailure(const QString& failure);
    void setFrame(const QImage& frame);
    void setPlayhead(double seconds);
    void setLines(std::vector<TranscriptLine> lines);
    void setInProgress(const QString& text);
    void setUnsaved(bool unsaved);
    void setSigners(std::vector<SignerRun> signers);

    // Runs `work` off the main thread and its continuation back on it, unless
    // the model is gone by then.
    void offMain(std::function<ModelTasks::Continuation()> work);
    void loadVideo(const QString& path);
    void convertVideo(std::uint64_t load, const QString& path, const QString& reason);
    void loadFailed(std::uint64_t load, const QString& error);
    void finishLoad(std::uint64_t load, const VideoItem& item);
    bool loadIsCurrent(std::uint64_t load);
    void fetchThumbnail(std::uint64_t fetch, const QString& path, double time);
    void fetchExactFrame(std::uint64_t fetch, const QString& path, double time);

    void playAndFeed(const QString& path, double start, std::optional<double> end,
                     const std::shared_ptr<VideoPlayer>& player);
    void handleFrame(const QImage& picture, double time, double& lastPreview);
    void waitForFinalText();
    void showPreview(const QImage& picture, double time);
    void decoderHiccup(double time);
    void playbackStarted();
    void beginFinishing();
    void runEnded(bool playedToEnd, std::optional<double> trimEnd, std::optional<double> clock,
                  const QString& error);
    void startUsageTimer();
    void finishQuit(const std::function<void()>& reply);

    void startUp();
    void engineReady();
    void connectionChanged(bool connected);
    void didWake();
    void engineExited();
    void restartKeepingStatus();
    void accessDenied(const QString& reason, const QString& message);
    void accountApproved();
    void accountChanged();
    void receiveEngineText(const QString& all, const QString& settled);
    // Clears the engine's and the connection's flags.
    void engineOff();
    // The transcript's caption-sized cues, ending by `end`.
    std::vector<TranscriptRecorder::Cue> transcriptCues(std::optional<double> end) const;

    Ports ports_;
    UserDefaults& defaults_;
    const AppModelTiming timing_;

    QString status_ = QStringLiteral("Opening…");
    AppMode mode_ = AppMode::home;
    bool modelReady_ = false;
    bool warming_ = false;
    bool connected_ = false;
    bool connectionLost_ = false;
    bool signing_ = false;
    bool busy_ = false;
    std::optional<VideoItem> video_;
    std::optional<QString> loadingVideo_;
    QImage frame_;
    double playhead_ = 0;
    double trimStart_ = 0;
    std::optional<double> trimEnd_;
    QRectF area_{0, 0, 1, 1};
    RunState run_ = RunState::idle;
    std::vector<TranscriptLine> lines_;
    QString inProgress_;
    bool unsaved_ = false;
    std::vector<SignerRun> signers_;
    QString signerName_;
    double lagSeconds_;
    bool showOffensive_;
    bool showTimes_;

    Shared<QRectF> areaShared_{QRectF(0, 0, 1, 1)};
    TranscriptRecorder recorder_;
    MediaClock clock_;
    SigningSpans signingSpans_;
    std::optional<double> signingSince_;
    bool quitting_ = false;
    std::optional<double> sentenceStart_;
    std::optional<double> endedAt_;

    // Every opening numbers its load; only the newest may set the video.
    std::uint64_t loadGeneration_ = 0;
    // The pending preview fetch: a newer one, or a cancel, bumps the number
    // and stops the exact-frame decode in flight.
    std::uint64_t previewGeneration_ = 0;
    std::stop_source previewStop_;

    // The run's player, while a run plays.
    std::shared_ptr<VideoPlayer> player_;
    std::unique_ptr<QTimer> usageTimer_;
    // Unexpected engine exits since the engine was last ready.
    int engineFailures_ = 0;
    // During the active run: the engine runs with a show-offensive setting
    // the user has since changed, and is restarted once the run is over.
    bool restartAfterRun_ = false;
    // The status a run ended with, while the restart that follows the run
    // gets the engine ready: neither that warm-up nor the engine's readiness
    // replaces it.
    std::optional<QString> keptStatus_;
    QString openingFailure_;
    // The text of engines that ended during the active run: a new engine's
    // link starts from nothing, and its text comes after this.
    QString textCarry_;
    // Made on the main thread, for the posts of other threads to copy.
    const QPointer<AppModel> self_{this};
    // Set when the model goes away: the run's worker stops waiting.
    std::atomic<bool> closing_ = false;

    // Last, so that its thread ends before anything the worker uses goes.
    SerialQueue work_{QStringLiteral("transcribe.work")};
};

template <typename T>
void AppModel::assign(T& field, T value, void (AppModel::*changed)())
{
    assignPublished(*this, field, std::move(value), changed);
}
