#pragma once

#include <QWidget>

#include <functional>

class EditorActions;

// Advanced mode's row of play buttons: the selected caption's surroundings
// and edges played, Stop, the two nudges of its start and end, and Next.
class PlayButtonRow : public QWidget {
    Q_OBJECT

public:
    // `commitDraft` commits the typed text before Next.
    PlayButtonRow(EditorActions& actions, std::function<void()> commitDraft, QWidget* parent = nullptr);
};
