#pragma once

#include <QPixmap>
#include <QString>
#include <QUrl>

#include <functional>

class Account;
class AppModel;
class UserDefaults;

// What signing in and out mean beyond the account itself. The account
// screens hold these instead of the transcription model.
struct AccountSession {
    // After a form's request: when it left the account signed in, sign
    // recognition is made ready, an update check starts on its own (not
    // awaited), and the answer is true. The model may be gone by then.
    std::function<bool()> afterSignIn;
    // The sign-out buttons of the account screens: no question asked.
    std::function<void()> signOut;

    static AccountSession of(AppModel& model);
};

// What every account screen needs: the account, what signing in and out do
// beyond it, the application's name and icon, the service's sender address
// and terms page, and the way links leave the program (the default browser
// or mail program).
struct AccountContext {
    Account& account;
    AccountSession session;
    UserDefaults& defaults;
    QString appName;
    QPixmap appIcon;
    QString senderAddress = defaultSenderAddress();
    QUrl termsUrl;
    std::function<void(const QUrl&)> openUrl = openInBrowser;

    // Opens the address when it is one the program opens at all.
    void open(const QUrl& url) const;
    static QString defaultSenderAddress();
    static void openInBrowser(const QUrl& url);
};
