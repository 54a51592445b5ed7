#pragma once

#include "ui/editor/panels/panel_editor.h"
#include "ui/editor/panels/split_choice.h"

#include <QWidget>

class ElidedLabel;
class FlowLayout;
class QLabel;

// Where the user picks the word that starts the second caption of a split.
// It shows the caption the model is splitting and keeps nothing itself:
// clicks on words change the model's split word, Split hands over to the
// model, Cancel leaves splitting. Empty when no valid caption is split.
class SplitPanel : public QWidget {
    Q_OBJECT

public:
    explicit SplitPanel(PanelEditor& editor, QWidget* parent = nullptr);

    void split();
    void cancel();

private:
    void refresh();
    void showWords(const std::vector<SplitChoice::WordButton>& words);

    PanelEditor& editor_;
    QWidget* body_;
    QLabel* title_;
    QLabel* instruction_;
    QWidget* words_;
    FlowLayout* flow_;
    ElidedLabel* first_;
    ElidedLabel* second_;
};
