#pragma once

#include <QDialog>

class Account;
class QLabel;
class QLineEdit;
class CapsuleButton;
class MessageLine;
class WorkingButton;

// The sheet over the settings window in which the signed-in user changes the
// account's password. Open it with open() over the window it belongs to; each
// sheet starts with empty fields.
class ChangePasswordSheet : public QDialog {
    Q_OBJECT
public:
    explicit ChangePasswordSheet(Account& account, QWidget* parent = nullptr);

    void change();
    bool done() const { return done_; }

    QLineEdit* currentField() const { return current_; }
    QLineEdit* newField() const { return new_; }
    QLineEdit* confirmField() const { return confirm_; }
    WorkingButton* changeButton() const { return change_; }
    CapsuleButton* cancelButton() const { return cancel_; }
    CapsuleButton* doneButton() const { return doneButton_; }
    MessageLine* errorLine() const { return error_; }
    QLabel* mismatchLine() const { return mismatch_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool canChange() const;
    void refresh();

    Account& account_;
    QLabel* title_;
    QWidget* form_;
    QLabel* changed_;
    QLineEdit* current_;
    QLineEdit* new_;
    QLineEdit* confirm_;
    QLabel* mismatch_;
    MessageLine* error_;
    CapsuleButton* cancel_;
    WorkingButton* change_;
    CapsuleButton* doneButton_;
    bool working_ = false;
    bool done_ = false;
};
