#pragma once

#include <QString>
#include <QWidget>

class AppModel;
class QLabel;
class WorkingButton;
struct AccountContext;

// The card of an account that may not transcribe now: the service's
// message, the transcript of `model` that can still be saved, a sign-out
// and a check.
class BlockedCard : public QWidget {
    Q_OBJECT
public:
    BlockedCard(const AccountContext& context, AppModel& model, const QString& message, QWidget* parent = nullptr);

    // The account stays blocked with another message.
    void setMessage(const QString& message);
    void tryAgain();

    WorkingButton* tryAgainButton() const { return tryAgain_; }
    QWidget* saveRow() const { return saveRow_; }

private:
    void setChecking(bool checking);

    AppModel& model_;
    QLabel* message_;
    QWidget* saveRow_;
    WorkingButton* tryAgain_;
};
