#pragma once

#include "ui/editor/panels/split_choice.h"

#include "ui/kit/keyboard_button.h"

// One word of the caption being split: on the accent colour while it stays
// in the first caption, on yellow once it goes to the second, with scissors
// before the word that starts the second. The whole rectangle takes clicks.
class SplitWordButton : public KeyboardButton {
    Q_OBJECT

public:
    explicit SplitWordButton(const SplitChoice::WordButton& word, QWidget* parent = nullptr);

    const SplitChoice::WordButton& word() const { return word_; }
    void setWord(const SplitChoice::WordButton& word);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int scissorsWidth() const;

    SplitChoice::WordButton word_;
};
