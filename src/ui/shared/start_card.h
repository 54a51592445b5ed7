#pragma once

#include "ui/kit/glass_card.h"

#include <QList>
#include <QUrl>

#include <functional>

class CapsuleButton;

// The large card that invites the user to pick or drop files while a screen
// has nothing to show: a symbol, a title, an explanation, one button and a
// hint. Every user gives its own texts and actions; the card takes any
// dropped files, in the order delivered, and leaves choosing to its user.
class StartCard : public GlassCard {
    Q_OBJECT

public:
    struct Texts {
        QString symbol;
        QString title;
        QString detail;
        QString button;
        QString hint;
    };

    StartCard(const Texts& texts, std::function<void()> action, std::function<void(const QList<QUrl>&)> onDrop,
              QWidget* parent = nullptr);

    // A drag that carries files is over the card.
    bool targeted() const { return targeted_; }
    CapsuleButton* button() const { return button_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    std::function<void(const QList<QUrl>&)> onDrop_;
    CapsuleButton* button_;
    bool targeted_ = false;
};
