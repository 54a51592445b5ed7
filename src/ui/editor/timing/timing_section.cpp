/*
 * Stacks the split panel, the timeline, the word row and the play buttons, and picks which are
 * visible from the model and the advanced setting. The four are built once and then only shown or
 * hidden, never rebuilt. The word row doesn't subscribe to changes itself, so the constructor
 * routes those of the editor, its document, the settings and the style to its refresh.
 */
#include "ui/editor/timing/timing_section.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "ui/editor/timeline/editor_timeline.h"
#include "ui/editor/timing/play_button_row.h"
#include "ui/editor/panels/split_panel.h"
#include "ui/editor/timing/word_timing_bar.h"
#include "ui/kit/bool_setting.h"
#include "ui/kit/reaction_pump.h"

#include <QVBoxLayout>

TimingSection::TimingSection(EditorModel& editor, StyleStore& styles, PanelEditor& panels, EditorActions& actions,
                             Settings settings, std::function<void()> commitDraft, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , advanced_(settings.advanced)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    splitPanel_ = new SplitPanel(panels, this);
    timeline_ = new EditorTimeline(editor, styles, settings.atOnce, this);
    wordBar_ = new WordTimingBar(editor, styles, commitDraft, this);
    playButtonRow_ = new PlayButtonRow(actions, commitDraft, this);
    stack->addWidget(splitPanel_);
    stack->addWidget(timeline_);
    stack->addWidget(wordBar_);
    stack->addWidget(playButtonRow_);

    ReactionPump& pump = ReactionPump::shared();
    pump.attach(&editor, &EditorModel::splittingChanged, this, [this] { showParts(); });
    pump.attach(&advanced_, &BoolSetting::changed, this, [this] { showParts(); });
    // Each of these can put the word row in another state. Its refresh compares a key first, so a
    // signal that changes nothing shown rebuilds nothing.
    for (const auto signal :
         {&EditorModel::tapAlongChanged, &EditorModel::selectionChanged, &EditorModel::pickedWordsChanged})
        pump.attach(&editor, signal, wordBar_, [this] { wordBar_->refresh(); });
    for (const auto signal : {&EditorDocument::captionsChanged, &EditorDocument::linesChanged})
        pump.attach(&editor.document(), signal, wordBar_, [this] { wordBar_->refresh(); });
    pump.attach(&settings.atOnce, &BoolSetting::changed, wordBar_, [this] { wordBar_->refresh(); });
    // The style's line count decides whether picked words get a screen button.
    pump.attach(&styles, &StyleStore::styleChanged, wordBar_, [this] { wordBar_->refresh(); });
    showParts();
}

void TimingSection::showParts()
{
    const bool splitting = editor_.splitting().has_value();
    splitPanel_->setVisible(splitting);
    timeline_->setVisible(!splitting);
    wordBar_->setVisible(!splitting);
    // Turning advanced mode on during a split shows nothing yet; the buttons appear when the split
    // ends.
    playButtonRow_->setVisible(!splitting && advanced_.value());
}
