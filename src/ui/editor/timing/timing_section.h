#pragma once

#include <QWidget>

#include <functional>

class BoolSetting;
class EditorActions;
class EditorModel;
class EditorTimeline;
class PanelEditor;
class PlayButtonRow;
class SplitPanel;
class StyleStore;
class WordTimingBar;

// The content of the editor's timing card: the timeline, the word row and,
// in advanced mode, the play buttons; while a caption is being split, the
// split panel alone. It keeps no state: it shows the model and the settings.
class TimingSection : public QWidget {
    Q_OBJECT

public:
    struct Settings {
        BoolSetting& advanced;
        BoolSetting& atOnce;
    };

    TimingSection(EditorModel& editor, StyleStore& styles, PanelEditor& panels, EditorActions& actions,
                  Settings settings, std::function<void()> commitDraft, QWidget* parent = nullptr);

    EditorTimeline* timeline() const { return timeline_; }
    WordTimingBar* wordBar() const { return wordBar_; }
    PlayButtonRow* playButtonRow() const { return playButtonRow_; }
    SplitPanel* splitPanel() const { return splitPanel_; }

private:
    void showParts();

    EditorModel& editor_;
    BoolSetting& advanced_;
    SplitPanel* splitPanel_;
    EditorTimeline* timeline_;
    WordTimingBar* wordBar_;
    PlayButtonRow* playButtonRow_;
};
