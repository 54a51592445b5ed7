#pragma once

#include "ui/kit/glass_card.h"

#include <functional>

class CapsuleButton;
class QLabel;
class QLineEdit;

// The find bar above the caption list: the find text with its match count
// and "Find next", the replacement with "Replace all", and a close button.
// Its texts are the screen's and outlive a closing; the bar hands every
// action to its owner.
class FindBar : public GlassCard {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> findNext;
        std::function<void()> replaceAll;
        std::function<void()> close;
        // The find text changed: the owner counts the matches.
        std::function<void()> findChanged;
    };

    explicit FindBar(Actions actions, QWidget* parent = nullptr);

    QString findText() const;
    QString replacement() const;
    // The count "N found" while there is a find text; enables the buttons.
    void showMatches(int count);
    // The texts stay, but what was typed can no longer be undone in the
    // fields: after a replacement Ctrl+Z undoes the replacement, as the
    // screen's message says.
    void forgetTyping();

    QLineEdit* findField() const { return find_; }
    QLineEdit* replaceField() const { return replace_; }
    QLabel* countLabel() const { return count_; }
    CapsuleButton* findNextButton() const { return findNext_; }
    CapsuleButton* replaceAllButton() const { return replaceAll_; }
    CapsuleButton* closeButton() const { return close_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Actions actions_;
    QLineEdit* find_;
    QLabel* count_;
    CapsuleButton* findNext_;
    QLineEdit* replace_;
    CapsuleButton* replaceAll_;
    CapsuleButton* close_;
};
