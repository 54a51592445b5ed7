#pragma once

#include <QWidget>

#include <functional>

class EditorModel;
class StyleStore;

// Advanced mode's row of play buttons: the selected caption's surroundings
// and edges played, Stop, the two nudges of its start and end, and Next.
class PlayButtons : public QWidget {
    Q_OBJECT

public:
    // `commitDraft` commits the typed text before Next.
    PlayButtons(EditorModel& editor, StyleStore& styles, std::function<void()> commitDraft,
                QWidget* parent = nullptr);
};
