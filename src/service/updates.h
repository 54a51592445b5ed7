#pragma once

#include "platform/app_version.h"
#include "service/update_state.h"
#include "service/updates_timing.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Account;
class InstallerDownload;
class UserDefaults;
struct ServiceReply;

// Finds newer versions of the application: asks the service every six
// hours, keeps the offered release with its change log, remembers which
// version the user skipped (for good) or put off (until the next start),
// and downloads the offered installer into the Downloads folder. Lives on
// the main thread; every property reports its changes.
class Updates : public QObject {
    Q_OBJECT
    Q_PROPERTY(UpdateState state READ state NOTIFY stateChanged)
    Q_PROPERTY(std::optional<QDateTime> lastChecked READ lastChecked NOTIFY lastCheckedChanged)
    Q_PROPERTY(QString skipped READ skipped WRITE setSkipped NOTIFY skippedChanged)
    Q_PROPERTY(QString later READ later WRITE setLater NOTIFY laterChanged)
    Q_PROPERTY(bool windowOpen READ windowOpen WRITE setWindowOpen NOTIFY windowOpenChanged)

public:
    using State = UpdateState;
    using Release = UpdateRelease;
    using Changes = UpdateChanges;

    // The application passes UserDefaults::standard(), which keeps
    // "skippedUpdate"; offers are compared with `currentVersion`.
    explicit Updates(UserDefaults& defaults, UpdatesTiming timing = {}, QString currentVersion = appVersion(),
                     QObject* parent = nullptr);

    State state() const { return state_; }
    // The last check that got a usable answer.
    std::optional<QDateTime> lastChecked() const { return lastChecked_; }
    QString skipped() const;
    void setSkipped(const QString& version);
    QString later() const { return later_; }
    void setLater(const QString& version);
    bool windowOpen() const { return windowOpen_; }
    void setWindowOpen(bool open);

    // Shows a downloaded installer to the user, who decides what to do with
    // it: showInFileManager unless a test puts another in.
    std::function<void(const QString& file)> showFile;

    // Checks now and every six hours from now on, with the account's token.
    void start(Account& account);
    // One check; never fails. `done` runs once it is over, whatever came of it.
    void check(std::function<void()> done = {});

    // Compares dotted versions piece by piece as numbers; a piece that is no
    // number counts as 0, a missing one too.
    static bool isNewer(const QString& candidate, const QString& current);
    // The offered version differs from the skipped and the put-off one.
    bool shouldPrompt() const;
    std::optional<Release> offeredRelease() const { return state_.offeredRelease(); }

    // Downloads the offered release's installer; does nothing without an
    // account, a token or an offer.
    void startDownload();
    // The program ends: downloads still running stop, and leave nothing of
    // themselves in the Downloads folder.
    void abandonDownloads();

signals:
    void stateChanged(const UpdateState& state);
    void lastCheckedChanged(const std::optional<QDateTime>& lastChecked);
    void skippedChanged(const QString& version);
    void laterChanged(const QString& version);
    void windowOpenChanged(bool open);

private:
    void readCheck(const ServiceReply& reply);
    std::optional<Release> offerIn(const QJsonObject& answer) const;
    void downloadProgressed(const Release& release, double fraction);
    void finishDownload(const State& outcome);
    void setState(const State& state);

    UserDefaults& defaults_;
    const UpdatesTiming timing_;
    const QString currentVersion_;
    QPointer<Account> account_;
    QTimer timer_;

    State state_;
    std::optional<QDateTime> lastChecked_;
    QString later_;
    bool windowOpen_ = false;
    // Each runs until it finishes, also when a newer one has started.
    std::vector<std::weak_ptr<InstallerDownload>> downloads_;
};
