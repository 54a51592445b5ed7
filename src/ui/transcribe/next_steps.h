#pragma once

#include "ui/kit/glass_card.h"

class AppModel;
class CapsuleButton;
class EditorModel;
class QLabel;
class StepBadge;

// The guide beside the video before there is anything to read: mark the
// signer, choose the part, click Start, each ticked off once done; the name
// of the signer about to be transcribed; the signers finished so far with a
// way into the caption editor; and what leaves this computer.
class NextSteps : public GlassCard {
    Q_OBJECT

public:
    // `serviceHost` is named in the note on what leaves this computer.
    NextSteps(AppModel& model, EditorModel& editor, const QString& serviceHost, QWidget* parent = nullptr);

    StepBadge* stepBadge(int number) const;
    QLabel* stepTitle(int number) const;
    QLabel* stepDetail(int number) const;
    QWidget* signerNameField() const { return signerNameField_; }
    QWidget* signersList() const { return signersList_; }
    CapsuleButton* fixWordsButton() const { return fixWords_; }
    QLabel* privacyNote() const { return privacyNote_; }

private:
    struct Step {
        StepBadge* badge;
        QLabel* title;
        QLabel* detail;
    };

    QWidget* makeStep(int number, const QString& title, const QString& detail);
    void refresh();

    AppModel& model_;
    std::vector<Step> steps_;
    QWidget* signerNameField_;
    QWidget* signersList_;
    CapsuleButton* fixWords_;
    QLabel* privacyNote_;
};
