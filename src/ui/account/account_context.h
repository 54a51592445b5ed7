#pragma once

#include <QPixmap>
#include <QString>
#include <QUrl>

#include <functional>

class Account;
class AppModel;
class UserDefaults;

// What every account screen needs besides the transcription model: the
// application's name and icon, the service's sender address and terms page,
// and the way links leave the program (the default browser or mail program).
struct AccountContext {
    AppModel& model;
    UserDefaults& defaults;
    QString appName;
    QPixmap appIcon;
    QString senderAddress = defaultSenderAddress();
    QUrl termsUrl;
    std::function<void(const QUrl&)> openUrl = openInBrowser;

    Account& account() const;
    // Opens the address when it is one the program opens at all.
    void open(const QUrl& url) const;
    static QString defaultSenderAddress();
    static void openInBrowser(const QUrl& url);
};

// After a form's request: when it left the account signed in, sign
// recognition is made ready, an update check starts on its own (not
// awaited), and the answer is true. The model may be gone by then.
bool afterSignIn(AppModel* model);

// The sign-out buttons of the account screens: no question asked.
void signOutAction(AppModel& model);
