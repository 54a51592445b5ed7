#pragma once

#include "service/account.h"

#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QStackedWidget;
class MessageLine;
class WorkingButton;
struct AccountContext;

// The card of an account that must accept the current Terms of Use: the
// terms as the service sends them, agreement with the version shown, or a
// sign-out.
class TermsAgreement : public QWidget {
    Q_OBJECT
public:
    TermsAgreement(const AccountContext& context, std::function<void()> onAgreed, QWidget* parent = nullptr);

    void agree();
    // `keepError`: the load follows a failed agreement, whose message stays.
    void loadTerms(bool keepError = false, std::function<void()> done = {});

    const std::optional<Account::Terms>& terms() const { return terms_; }
    WorkingButton* agreeButton() const { return agree_; }
    MessageLine* errorLine() const { return error_; }
    QWidget* blocksView() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showTerms();
    void refresh();

    const AccountContext& context_;
    std::function<void()> onAgreed_;
    std::optional<Account::Terms> terms_;
    QStackedWidget* area_;
    QScrollArea* scroll_;
    MessageLine* error_;
    WorkingButton* agree_;
    bool working_ = false;
};
