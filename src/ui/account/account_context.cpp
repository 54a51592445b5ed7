/*
 * Ties the account screens to the application model and to the desktop's link handling through
 * replaceable functions. `afterSignIn` holds the model weakly, but `signOut` holds a plain
 * reference, so the model must outlive any use of it.
 */
#include "ui/account/account_context.h"

#include "service/account.h"
#include "transcribe/app_model.h"
#include "ui/account/inline_markdown.h"

#include <QDesktopServices>
#include <QPointer>
#include <QTimer>

AccountSession AccountSession::of(AppModel& model)
{
    return {.afterSignIn =
                [model = QPointer(&model)] {
                    if (!model || model->account()->state().kind != AccountState::Kind::signedIn)
                        return false;
                    model->warmUp();
                    // The check starts from the event loop, after the caller has its answer, and
                    // is dropped if the model is destroyed before that.
                    QTimer::singleShot(0, model, [model] { model->checkForUpdates(); });
                    return true;
                },
            .signOut = [&model] { model.signOut(); }};
}

void AccountContext::open(const QUrl& url) const
{
    // A refused address or an empty `openUrl` makes this do nothing, without a message.
    if (isOpenableLink(url) && openUrl)
        openUrl(url);
}

QString AccountContext::defaultSenderAddress()
{
    return QStringLiteral(KELVO_SENDER_ADDRESS);
}

void AccountContext::openInBrowser(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}
