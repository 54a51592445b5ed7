#pragma once

#include "ui/kit/glass_card.h"

class AppModel;
class CapsuleButton;
class EditorModel;
class QLabel;
class SignerNameField;
class SignersList;
class TranscriptLines;

// The transcription screen's right-hand column while a run is under way or
// has produced text: the live transcript with its word count and copy
// button, the current signer's name, and once a run has ended the signers
// done and the two ways on (another signer, or the caption editor).
class TranscriptPanel : public GlassCard {
    Q_OBJECT

public:
    // `textSize`: the pixel size of the transcript's text.
    TranscriptPanel(AppModel& model, EditorModel& editor, double textSize, QWidget* parent = nullptr);

    // The settings window changed the text size.
    void setTextSize(double textSize);

    QLabel* wordCount() const { return wordCount_; }
    CapsuleButton* copyButton() const { return copy_; }
    SignerNameField* nameField() const { return nameField_; }
    TranscriptLines* lines() const { return lines_; }
    QWidget* placeholder() const { return placeholder_; }
    QLabel* placeholderText() const { return placeholderText_; }
    QWidget* endOfRun() const { return endOfRun_; }
    SignersList* signersList() const { return signersList_; }
    CapsuleButton* addSigner() const { return addSigner_; }
    CapsuleButton* fixWords() const { return fixWords_; }

private:
    QWidget* makeHeader();
    QWidget* makePlaceholder();
    QWidget* makeEndOfRun(EditorModel& editor);
    void refresh();

    AppModel& model_;
    QLabel* wordCount_ = nullptr;
    CapsuleButton* copy_ = nullptr;
    SignerNameField* nameField_;
    TranscriptLines* lines_;
    QWidget* placeholder_ = nullptr;
    QLabel* placeholderText_ = nullptr;
    QWidget* endOfRun_ = nullptr;
    SignersList* signersList_ = nullptr;
    CapsuleButton* addSigner_ = nullptr;
    CapsuleButton* fixWords_ = nullptr;
};
