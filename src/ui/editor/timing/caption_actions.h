#pragma once

#include <QWidget>

#include <functional>

class CapsuleButton;
class EditorModel;

// The four caption commands of the word row (Split, Join, New, Delete),
// with their titles when the row has room for them, else their symbols
// alone, with the same help texts either way.
class CaptionActions : public QWidget {
    Q_OBJECT

public:
    // `commitDraft` commits the typed text before Split, Join and New.
    CaptionActions(EditorModel& editor, std::function<void()> commitDraft, QWidget* parent = nullptr);

    // Enables the commands the model's selection allows.
    void refresh();

    CapsuleButton* split() const { return split_; }
    CapsuleButton* join() const { return join_; }
    CapsuleButton* add() const { return add_; }
    CapsuleButton* remove() const { return remove_; }
    bool labelled() const { return labelled_; }

    // With titles, then with symbols only.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int widthWith(bool labels) const;
    void setLabelled(bool labelled);

    EditorModel& editor_;

    CapsuleButton* split_;
    CapsuleButton* join_;
    CapsuleButton* add_;
    CapsuleButton* remove_;
    bool labelled_ = true;
    // The row's widths with and without titles: they never change, and
    // measuring them builds buttons.
    int labelledWidth_ = 0;
    int symbolsWidth_ = 0;
};
