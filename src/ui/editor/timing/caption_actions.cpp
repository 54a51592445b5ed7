/*
 * Builds four caption buttons from one table and switches them between titles and bare symbols as
 * the row's width changes. The constructor makes the buttons, measures the row both ways and then
 * calls refresh, which needs the button pointers set. Clicks go to the model's edits. Nothing here
 * listens to the model, so the owner has to call refresh when the selection, its text or the
 * number of lines changes.
 */
#include "ui/editor/timing/caption_actions.h"

#include "captions/captions.h"
#include "editor/editor_model.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"

#include <QHBoxLayout>

namespace {

constexpr int spacing = 8;

struct Action {
    const char16_t* title;
    const char16_t* symbol;
    const char16_t* help;
};

// The order here is the order on screen, and the pointer arrays in the constructor and in
// setLabelled pair with it by index. A new command needs a place in all three.
constexpr Action commands[] = {
    {u"Split", u"scissors",
     u"Split at the red line, or pick the word when the red line is outside the caption (Ctrl+D)"},
    {u"Join", u"arrow.merge", u"Join with the next caption"},
    {u"New", u"plus", u"A new caption at the video"},
    {u"Delete", u"trash", u"Delete the caption (Ctrl+Backspace or Shift+Backspace)"},
};

}  // namespace

CaptionActions::CaptionActions(EditorModel& editor, std::function<void()> commitDraft, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // The row may be narrower than its titled buttons: they lose their titles then.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    // Maximum makes the titled width from sizeHint the widest the row gets, while a tight parent
    // may still shrink it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    CapsuleButton** buttons[] = {&split_, &join_, &add_, &remove_};
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        auto* button = new CapsuleButton(QString::fromUtf16(commands[i].title), this);
        button->setSymbol(QString::fromUtf16(commands[i].symbol));
        button->setToolTip(QString::fromUtf16(commands[i].help));
        button->setLabelFont(Fonts::rounded(13, QFont::Medium));
        row->addWidget(button);
        *buttons[i] = button;
    }
    labelledWidth_ = widthWith(true);
    symbolsWidth_ = widthWith(false);
    refresh();
    // The handlers hold the editor by reference, so it must outlive this widget, and each keeps
    // its own copy of commitDraft.
    connect(split_, &CapsuleButton::clicked, this, [&editor, commitDraft] {
        commitDraft();
        editor.edits().beginSplit();
    });
    connect(join_, &CapsuleButton::clicked, this, [&editor, commitDraft] {
        commitDraft();
        editor.edits().joinWithNext();
    });
    connect(add_, &CapsuleButton::clicked, this, [&editor, commitDraft] {
        commitDraft();
        editor.edits().newAtPlayhead();
    });
    connect(remove_, &CapsuleButton::clicked, this, [&editor] { editor.edits().deleteSelected(); });
}

void CaptionActions::refresh()
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    const std::optional<int> selection = editor_.selection();
    split_->setEnabled(line && splitWords(line->seg.text).size() >= 2);
    // With 5 lines, selection 3 gives 4 < 5 and allows Join; selection 4, the last, gives 5 < 5
    // and has nothing to join.
    join_->setEnabled(selection && std::size_t(*selection + 1) < editor_.document().lines().size());
    remove_->setEnabled(line.has_value());
}

int CaptionActions::widthWith(const bool labels) const
{
    // The probes must get the same symbol and font as the real buttons, or the measured widths
    // would be off.
    int width = 0;
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        CapsuleButton probe(labels ? QString::fromUtf16(commands[i].title) : QString());
        probe.setSymbol(QString::fromUtf16(commands[i].symbol));
        probe.setLabelFont(Fonts::rounded(13, QFont::Medium));
        width += probe.sizeHint().width();
    }
    // Four buttons have three gaps, so 8 * 3 = 24 is added.
    return width + spacing * (int(std::size(commands)) - 1);
}

QSize CaptionActions::sizeHint() const
{
    return {labelledWidth_, split_->sizeHint().height()};
}

QSize CaptionActions::minimumSizeHint() const
{
    return {symbolsWidth_, split_->sizeHint().height()};
}

void CaptionActions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The threshold is a stored width, not the current buttons' hints, so dropping the titles
    // can't move it and make the row flip back and forth.
    setLabelled(width() >= labelledWidth_);
}

void CaptionActions::setLabelled(const bool labelled)
{
    if (labelled == labelled_)
        return;
    labelled_ = labelled;
    CapsuleButton* buttons[] = {split_, join_, add_, remove_};
    for (std::size_t i = 0; i < std::size(commands); ++i)
        buttons[i]->setLabel(labelled ? QString::fromUtf16(commands[i].title) : QString());
}
