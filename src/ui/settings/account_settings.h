#pragma once

#include "ui/settings/settings_form.h"

class Account;
class AppModel;

// The Account tab: who is signed in on this computer and how much
// captioning time is left, with "Change password…" and "Sign out"; in every
// other account state what to do in the main window. Follows the account.
class AccountSettings : public SettingsForm {
    Q_OBJECT

public:
    AccountSettings(AppModel& model, Account& account, QWidget* parent = nullptr);

    // The maker's address for questions about an account.
    static QString supportAddress();

signals:
    // "Change password…": the change-password sheet should open over the
    // settings window.
    void changePasswordRequested();

private:
    void rebuild();
    QWidget* buttonRow(const QStringList& labels, QWidget* parent);

    AppModel& model_;
    Account& account_;
};
