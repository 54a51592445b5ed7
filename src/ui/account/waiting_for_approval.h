#pragma once

#include <QWidget>

class QLabel;
class SymbolIcon;
class WorkingButton;
struct AccountContext;

// The card of a new account that waits for a person's approval. The account
// asks the service by itself every little while; this card can ask now.
class WaitingForApproval : public QWidget {
    Q_OBJECT
public:
    explicit WaitingForApproval(const AccountContext& context, QWidget* parent = nullptr);

    void checkNow();

    WorkingButton* checkButton() const { return check_; }
    QLabel* waitingText() const { return text_; }
    // Pulses while the card shows.
    SymbolIcon* hourglass() const { return hourglass_; }

protected:
    // The stored address may arrive after the card appeared.
    void paintEvent(QPaintEvent* event) override;

private:
    QString sentence() const;
    void setChecking(bool checking);

    const AccountContext& context_;
    SymbolIcon* hourglass_;
    QLabel* text_;
    WorkingButton* check_;
};
