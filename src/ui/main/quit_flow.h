#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

class AppModel;
class EditorVideoExport;

// The one way the program ends, whether the user pressed Ctrl+Q, closed the
// window or a newer copy asked: while a video with captions is being saved,
// or with unsaved work, the user confirms first; then the save is stopped
// (its unfinished file removed), the transcription model stops what runs
// and the sign engine, and the process ends once it has, or after the
// fallback at the latest. Threads still running then are not waited for.
class QuitFlow : public QObject {
    Q_OBJECT

public:
    struct Ports {
        // Ends editing under way that a save would keep, so that it counts as
        // unsaved work: a running tap-along becomes its undo step. None:
        // nothing to end.
        std::function<void()> finishEditing;
        // The caption editor holds unsaved changes (typing included).
        std::function<bool()> captionChanges;
        // A question with "Quit" and "Cancel", the one named the default;
        // true for "Quit".
        enum class Default { quit, cancel };
        std::function<bool(const QString& message, const QString& informative, Default preferred)> ask;
        // Ends the process.
        std::function<void()> terminate;
    };

    QuitFlow(AppModel& model, EditorVideoExport& videoExport, Ports ports,
             std::chrono::milliseconds fallback = std::chrono::seconds(5), QObject* parent = nullptr);

    // A request to quit; nothing while a question or the shut-down is under way.
    void request();
    // A newer copy's request, answered once it is settled: true when the
    // program quits (at once, after its user said "Quit", or because it is
    // already shutting down), false when its user kept it. The request itself
    // runs on a later turn of the event loop.
    void requestFromPeer(std::function<void(bool quitting)> answer);

    bool shuttingDown() const { return shuttingDown_; }
    bool asking() const { return asking_; }
    // Whether quitting now would ask the user.
    bool wouldAsk() const;

private:
    bool savingVideo() const;
    bool hasUnsavedWork() const;
    bool confirm();
    bool askToStopSaving();
    bool askToLoseChanges();
    void replyTerminate();
    void answerPeers(bool quitting);

    AppModel& model_;
    EditorVideoExport& videoExport_;
    Ports ports_;
    const std::chrono::milliseconds fallback_;
    bool asking_ = false;
    bool shuttingDown_ = false;
    bool replied_ = false;
    std::vector<std::function<void(bool)>> peers_;  // waiting for the outcome
};
