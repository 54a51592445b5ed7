#pragma once

#include "platform/serial_queue.h"
#include "transcribe/recognition_link_timing.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QWebSocket;

// The client of the recognition service's WebSocket. It carries movement
// records to the service, sends the few commands of a run, keeps the
// connection alive, reconnects with back-off after a drop, and merges the
// text the service sends back into the whole transcript so far and its
// settled part.
//
// Every state change, send and callback runs on its serial queue
// "recognition.link"; the public operations only queue their work there.
// One link serves one engine start: once stopped (closed, finished, or
// refused by the service) it never connects again. Its owner closes it; a
// scheduled reconnection keeps it alive until it has run, and letting go of
// the last reference closes it too.
class RecognitionLink : public std::enable_shared_from_this<RecognitionLink> {
public:
    using TextHandler = std::function<void(const QString& all, const QString& settled)>;
    using FlagHandler = std::function<void(bool)>;
    using DeniedHandler = std::function<void(const QString& reason, const QString& message)>;

    // The URL must be wss, or ws to a loopback host; any other never connects.
    static std::shared_ptr<RecognitionLink> create(QUrl url, QString token, bool showOffensive,
                                                   QString version, RecognitionLinkTiming timing = {});
    ~RecognitionLink();

    RecognitionLink(const RecognitionLink&) = delete;
    RecognitionLink& operator=(const RecognitionLink&) = delete;

    // Set before `start`; called on the link's queue.
    TextHandler onText;
    FlagHandler onSigning;
    FlagHandler onConnection;
    DeniedHandler onDenied;

    void start();
    void close();
    // Sends "end", closes, and blocks until that is done or the wait has
    // passed, then a little more for the close to go out. Never call it on
    // the link's queue.
    void finish(std::chrono::milliseconds wait);
    // Sends the command word ("end", "clear") when open; dropped otherwise.
    void send(const QString& word);
    void setActive(bool active);
    void pingNow();
    // Empties the texts (reported as two empty texts) and tells the service.
    void clear();
    // Runs on the queue only (the sign engine dispatches it there). Sent only
    // while open: a record handed over while connecting or waiting is lost.
    void sendFrame(const QByteArray& record, quint8 flag, double time);

    const SerialQueue& queue() const { return queue_; }

private:
    RecognitionLink(QUrl url, QString token, bool showOffensive, QString version, RecognitionLinkTiming timing);

    using Clock = std::chrono::steady_clock;

    // Queues a step that keeps the link alive until it has run.
    void queued(void (RecognitionLink::*step)());

    void connect();
    void watch(QWebSocket* socket, quint64 serial);
    bool isCurrent(quint64 serial) const { return task_ && serial == taskSerial_; }
    void didOpen(quint64 serial);
    void ended(quint64 serial);
    void handleText(const QString& text);
    void publishText();
    void changeActive(bool active);
    void sendCommand(const QString& word);
    void startPingTimer();
    void stopPingTimer();
    void pingTick();
    void ping();
    void pongReceived(quint64 serial, const QByteArray& payload);
    void pingTimedOut(quint64 serial, qint64 id);
    void connectionDropped();
    void cancel(QWebSocket* socket, int closeCode);
    void teardown();
    void resetText();

    template <typename... Args, typename... Values>
    static void call(const std::function<void(Args...)>& handler, Values&&... values)
    {
        if (handler)
            handler(std::forward<Values>(values)...);
    }

    const QUrl url_;
    const QString token_;
    const bool showOffensive_;
    const QString version_;
    const RecognitionLinkTiming timing_;

    // Everything below is touched on the queue only.
    QWebSocket* task_ = nullptr;  // the current connection attempt or connection
    quint64 taskSerial_ = 0;      // tells the events of replaced connections apart
    bool open_ = false;
    bool stopped_ = false;
    bool active_ = false;
    std::chrono::milliseconds retryDelay_;
    QTimer* pingTimer_ = nullptr;
    std::optional<Clock::time_point> lastPing_;  // none: never
    bool pinging_ = false;
    qint64 pingId_ = 0;
    QString carry_;    // settled in earlier connections of this link
    QString done_;     // settled in the current connection
    QString current_;  // in progress

    // Last, so that the queue's thread ends before the fields go.
    SerialQueue queue_;
};
