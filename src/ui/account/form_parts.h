#pragma once

#include "ui/kit/keyboard_button.h"
#include <QColor>
#include <QLabel>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;
struct AccountContext;

// The pieces the account forms are made of, in the forms' own sizes.
namespace FormParts {

// A form's title: 22 px, bold.
QLabel* title(const QString& text, QWidget* parent, int size = 22);
// A line of explanation under a title or beside a control, wrapping.
QLabel* note(const QString& text, QWidget* parent, int size = 13, const QColor& color = QColor());
// The caption above a field: 12 px, semibold.
QLabel* caption(const QString& text, QWidget* parent);
// A rounded field at the large control size; masked for a password.
QLineEdit* field(QWidget* parent, bool secure = false);
// A caption and its field added to a column of fields, with 6 px more
// above the caption when `spaceAbove`.
QLineEdit* labelledField(QVBoxLayout* column, const QString& caption, QWidget* parent, bool secure = false,
                         bool spaceAbove = false);
// A text with inline marks whose links go through the context.
QLabel* markdown(const QString& text, int size, const AccountContext& context, QWidget* parent);
// The orange box that says where the code comes from; `more` is the line
// under the sender's address.
QWidget* senderHint(const AccountContext& context, const QString& more, QWidget* parent);
// A column of form rows with the spacing given and no margins.
QVBoxLayout* column(int spacing);

// Spaces and tabs off both ends, as the forms send user names and logins.
QString trimmed(const QString& text);

}  // namespace FormParts

// The red line of a failed request, or the secondary note of one that went
// well; it takes no room while neither is set.
class MessageLine : public QLabel {
    Q_OBJECT
public:
    explicit MessageLine(QWidget* parent = nullptr, int size = 13);
    void setError(const std::optional<QString>& error);
    void setNote(const std::optional<QString>& note);
    const std::optional<QString>& error() const { return error_; }

private:
    void refresh();
    std::optional<QString> error_;
    std::optional<QString> note_;
};

// A button drawn as its text alone, in a colour; like the kit's buttons, Tab
// reaches it and a click leaves the focus where it was.
class TextButton : public KeyboardButton {
    Q_OBJECT
public:
    TextButton(const QString& text, int size, const QColor& color, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor color_;
    bool hovered_ = false;
};
