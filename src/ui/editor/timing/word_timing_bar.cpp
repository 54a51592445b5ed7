/*
 * Shows the buttons and notes that fit what the editor is doing, and rebuilds them only when they
 * would differ. Control enters through refresh, which gets a string describing the row from
 * shownKey, itself based on currentState, and compares it with builtKey_. An equal key keeps the
 * widgets and only refreshes the caption actions; a different one empties the layout and builds
 * the row for the new state. Whatever decides a row's content must therefore be part of the key,
 * or the row goes stale.
 */
#include "ui/editor/timing/word_timing_bar.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "ui/editor/timing/caption_actions.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int rowHeight = 30;
constexpr int tapLabelWidth = 240;

}  // namespace

WordTimingBar::WordTimingBar(EditorModel& editor, StyleStore& styles, std::function<void()> commitDraft,
                             QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , styles_(styles)
    , commitDraft_(std::move(commitDraft))
    , row_(new QHBoxLayout(this))
{
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    setMinimumHeight(rowHeight);
    refresh();
}

// The first match wins, so the order matters. Tap-along comes before the selection test and shows
// even without a selected line, and picked words hide the word timing buttons until the picks are
// cleared.
WordTimingBar::State WordTimingBar::currentState() const
{
    if (editor_.tapAlong())
        return State::tapping;
    if (!editor_.selectedLine())
        return State::nothingSelected;
    if (!editor_.pickedWords().empty())
        return State::picked;
    if (editor_.wordTiming().showsWordTiming())
        return State::wordTiming;
    return State::captions;
}

CapsuleButton* WordTimingBar::addButton(const QString& label, const QString& symbol, const QString& help)
{
    auto* button = new CapsuleButton(label, this);
    button->setSymbol(symbol);
    button->setLabelFont(Fonts::rounded(13, QFont::Medium));
    button->setToolTip(help);
    row_->addWidget(button);
    return button;
}

void WordTimingBar::addNote(const QString& text, const int size)
{
    QLabel* note = textLabel(text, Fonts::rounded(size), Theme::secondaryText, this);
    row_->addWidget(note);
}

// The new actions set their own enabled states on construction, so no refresh is needed here.
void WordTimingBar::addCaptionActions()
{
    actions_ = new CaptionActions(editor_, commitDraft_, this);
    row_->addWidget(actions_);
}

// Searches nested widgets too, so the buttons inside the caption actions are found while they
// carry titles. A prefix is enough: "Tap" finds "Tap: hello". The visibility test skips buttons of
// an earlier row that are hidden and waiting for deletion, and the empty-label test is there
// because every label starts with an empty string.
CapsuleButton* WordTimingBar::button(const QString& label) const
{
    for (CapsuleButton* button : findChildren<CapsuleButton*>())
        if (button->isVisibleTo(this) && (button->label() == label || (!label.isEmpty() && button->label().startsWith(label))))
            return button;
    return nullptr;
}

// Call this only while tap-along is on, since its value is read without a test; both callers are
// in the tapping state.
QString WordTimingBar::tapLabel() const
{
    const int next = editor_.tapAlong()->next;
    const std::vector<Captions::WordRange> units = editor_.wordTiming().wordUnits();
    const std::optional<Captions::Line> line = editor_.selectedLine();
    // With 3 units, next runs from 0 to 2, and 3 means that all have been tapped.
    if (next < 0 || std::size_t(next) >= units.size() || !line)
        return QStringLiteral("Done");
    const std::vector<Word>& words = editor_.document().captions().words;
    QStringList texts;
    // Units count words from the caption's start and leave out their end, and seg.id shifts them
    // to places in the whole document. A unit from 2 to 4 in a caption with id 10 reads words 12
    // and 13; a place past the last word is skipped.
    for (int i = units[std::size_t(next)].from; i < units[std::size_t(next)].to; ++i)
        if (std::size_t(line->seg.id + i) < words.size())
            texts << words[std::size_t(line->seg.id + i)].w;
    return QStringLiteral("Tap: ") + texts.join(u' ');
}

QString WordTimingBar::shownKey() const
{
    const State state = currentState();
    // The state's number comes first, so rows of different states can't share a key.
    QString key = QString::number(int(state));
    switch (state) {
    case State::tapping:
        // The label is in the key, so the row is rebuilt whenever the text to tap changes.
        return key + u'|' + tapLabel();
    case State::picked:
        // Holds all that the picked row is built from. With one line, no screen start, units 0-1
        // and 1-3 and unit 1 picked, "|1|0|0-1|1-3|1," follows the state's number.
        key += QStringLiteral("|%1|%2").arg(styles_.style().lines).arg(editor_.wordTiming().pickedStartsScreen());
        for (const Captions::WordRange unit : editor_.wordTiming().wordUnits())
            key += QStringLiteral("|%1-%2").arg(unit.from).arg(unit.to);
        key += u'|';
        for (const int k : editor_.pickedWords())
            key += QString::number(k) + u',';
        return key;
    case State::captions:
        // Only the note depends on this flag. The enabled states of the caption actions are left
        // out, because refresh updates them in place.
        return key + (editor_.document().captions().wordTimed ? QStringLiteral("|timed") : QStringLiteral("|untimed"));
    case State::nothingSelected:
    case State::wordTiming:
        return key;
    }
    return key;
}

void WordTimingBar::refresh()
{
    const QString key = shownKey();
    if (key == builtKey_) {
        if (actions_)
            actions_->refresh();
        return;
    }
    builtKey_ = key;
    // Cleared before the old widgets go, so that a row without caption actions leaves no pointer
    // to deleted ones.
    actions_ = nullptr;
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once; deleted once the click that may have led here
            // has finished.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands the item over to the caller, and deleting it doesn't delete its widget. A
        // stretch is an item without a widget.
        delete item;
    }
    state_ = currentState();
    // The reference names the model itself, so the handlers that capture it stay valid after
    // refresh returns.
    EditorModel& editor = editor_;
    switch (state_) {
    case State::tapping: {
        CapsuleButton* tap = addButton(tapLabel(), QStringLiteral("hand.tap.fill"),
                                       QStringLiteral("Press Space each time the next word is signed"));
        tap->setStyle(CapsuleButton::Style::prominent);
        // The label changes from word to word; a least width keeps the note beside it from jumping
        // while the words are short.
        tap->setMinimumWidth(tapLabelWidth);
        connect(tap, &CapsuleButton::clicked, this, [&editor] { editor.wordTiming().tapWord(); });
        addNote(QStringLiteral("Press Space at each word as it's signed"), 13);
        row_->addStretch(1);
        CapsuleButton* stop = addButton(QStringLiteral("Stop"), QString());
        connect(stop, &CapsuleButton::clicked, this, [&editor] {
            editor.setTapAlong(std::nullopt);
            editor.stop();
        });
        return;
    }
    case State::nothingSelected:
        addNote(QStringLiteral("Click a caption to change it"), 13);
        addCaptionActions();
        row_->addStretch(1);
        return;
    case State::picked: {
        const std::set<int>& picked = editor_.pickedWords();
        const std::vector<Captions::WordRange> units = editor_.wordTiming().wordUnits();
        // Picks are indexes of units, not of words. A single pick is kept here, and several give
        // -1, which fails the tests below.
        const int only = picked.size() == 1 ? *picked.begin() : -1;
        // A lone unit from 3 to 5 holds two words already shown together, so it is offered to be
        // taken apart.
        const bool severalWords = only >= 0 && std::size_t(only) < units.size() &&
                                  units[std::size_t(only)].to - units[std::size_t(only)].from >= 2;
        if (severalWords) {
            CapsuleButton* apart = addButton(QStringLiteral("Show one by one"), QStringLiteral("square.split.2x1"));
            connect(apart, &CapsuleButton::clicked, this, [&editor] { editor.wordTiming().showOneByOne(); });
        } else {
            CapsuleButton* together = addButton(QStringLiteral("Show together"), QStringLiteral("link"),
                                                QStringLiteral("These words appear at the same moment"));
            // A single one-word unit still shows the button, but disabled, as joining takes two
            // picks.
            together->setEnabled(picked.size() >= 2);
            connect(together, &CapsuleButton::clicked, this, [&editor] { editor.wordTiming().showTogether(); });
        }
        if (styles_.style().lines == 1) {
            CapsuleButton* screen =
                addButton(editor_.wordTiming().pickedStartsScreen() ? QStringLiteral("Same screen") : QStringLiteral("New screen"),
                          QStringLiteral("rectangle.split.2x1"),
                          QStringLiteral("With one line at a time: start a new screen at this word"));
            // Unit 0 already begins the caption, so a new screen can start only at a later one;
            // several picks, at -1, disable the button too.
            screen->setEnabled(only > 0);
            connect(screen, &CapsuleButton::clicked, this, [&editor] { editor.wordTiming().toggleNewScreen(); });
        }
        CapsuleButton* cancel = addButton(QStringLiteral("Cancel"), QStringLiteral("xmark"));
        connect(cancel, &CapsuleButton::clicked, this, [&editor] { editor.setPickedWords({}); });
        row_->addStretch(1);
        return;
    }
    case State::wordTiming: {
        CapsuleButton* signAlong =
            addButton(QStringLiteral("Time words by signing along"), QStringLiteral("hand.tap.fill"),
                      QStringLiteral("The caption plays at half speed. Press Space each time the next word is signed."));
        connect(signAlong, &CapsuleButton::clicked, this, [&editor] { editor.wordTiming().startTapAlong(); });
        CapsuleButton* oneByOne =
            addButton(QStringLiteral("Words one by one"), QStringLiteral("text.word.spacing"),
                      QStringLiteral("The words appear one after another, evenly through the caption"));
        connect(oneByOne, &CapsuleButton::clicked, this,
                [&editor] { editor.wordTiming().setWordsOneByOne(QStringLiteral("Words One by One"), true); });
        CapsuleButton* atOnce = addButton(QStringLiteral("All words at once"), QStringLiteral("text.alignleft"),
                                          QStringLiteral("The whole caption appears at its start"));
        connect(atOnce, &CapsuleButton::clicked, this,
                [&editor] { editor.wordTiming().setWordsOneByOne(QStringLiteral("All Words at Once"), false); });
        addCaptionActions();
        CapsuleButton* zoomIn = addButton(QStringLiteral("Zoom in"), QStringLiteral("plus.magnifyingglass"),
                                          QStringLiteral("Show this caption wide enough to time its words (Ctrl+E)"));
        connect(zoomIn, &CapsuleButton::clicked, this, [&editor] { editor.timeline().zoomToSelection(); });
        row_->addStretch(1);
        return;
    }
    case State::captions:
        addCaptionActions();
        if (!editor_.document().captions().wordTimed)
            addNote(QStringLiteral("Captions opened from a file made elsewhere have no time for each word."), 12);
        row_->addStretch(1);
        return;
    }
}
