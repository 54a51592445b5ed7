#pragma once

#include <QWidget>

class AccountSettings;
class AppModel;
class QStackedWidget;
class SettingsTabButton;
class TranscriptSettings;
class UpdateSettings;
class UserDefaults;

// The settings window: the Transcript, Account and Updates tabs, the
// Updates tab with a badge while a version is on offer. Changes take effect
// and are stored at once; there is no Save or Cancel. Opens on the
// Transcript tab.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    enum Tab { transcript = 0, account = 1, updates = 2 };

    // A window of its own; `parent` only ties its life to the main window.
    SettingsView(AppModel& model, UserDefaults& defaults, QWidget* parent = nullptr);

    // Shows the window in front.
    void present();

    int tab() const;
    void setTab(int tab);
    SettingsTabButton* tabButton(int tab) const;
    TranscriptSettings* transcriptSettings() const { return transcript_; }
    AccountSettings* accountSettings() const { return account_; }
    UpdateSettings* updateSettings() const { return updates_; }

signals:
    // "Change password…" on the Account tab: the sheet goes over this window.
    void changePasswordRequested();

private:
    void refreshBadge();

    AppModel& model_;
    QList<SettingsTabButton*> tabs_;
    QStackedWidget* pages_;
    TranscriptSettings* transcript_;
    AccountSettings* account_;
    UpdateSettings* updates_;
};
