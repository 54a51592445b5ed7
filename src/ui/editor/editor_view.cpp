/*
 * Builds the editor screen and keeps it in step with the model. A stack shows one of three faces:
 * the work area, a loading notice or the start card. Model signals reach small refresh methods
 * through the shared ReactionPump, while focus changes are handled directly. Typed text is a draft
 * beside the model: it is committed when the text box loses the focus and before another caption's
 * text is loaded. The order of commit, load and refresh in those methods keeps typing with the
 * caption it was meant for.
 */
#include "ui/editor/editor_view.h"

#include "captions/captions.h"
#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "platform/user_defaults.h"
#include "ui/editor/area_slot.h"
#include "ui/editor/editor_actions.h"
#include "ui/editor/editor_shortcuts.h"
#include "ui/editor/list/caption_list.h"
#include "ui/editor/caption_box/caption_text_edit.h"
#include "ui/editor/editor_top_bar.h"
#include "ui/editor/list/find_bar.h"
#include "ui/editor/panels/jump_panel.h"
#include "ui/editor/panels/look_panel.h"
#include "ui/editor/panels/editor_model_panels.h"
#include "ui/editor/panels/shift_times_panel.h"
#include "ui/editor/caption_box/spell_check_hook.h"
#include "ui/shared/start_card.h"
#include "ui/editor/video/video_area.h"
#include "ui/editor/timing/timing_section.h"
#include "ui/kit/bool_setting.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/glass_card.h"
#include "ui/kit/popover.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/spinner.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// Room around the work area inside the window.
constexpr int margin = 16;
constexpr int cardRadius = 14;

}  // namespace

// actions_ receives *this while the screen is still being built, which works because the
// EditorActions constructor just stores the reference. The faces come first because the reactions
// use their widgets, and the refreshes at the end apply the state that no signal has reported yet.
EditorView::EditorView(EditorModel& editor, StyleStore& store, QUndoStack& undoStack, UserDefaults& defaults,
                       QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , store_(store)
    , undoStack_(undoStack)
    , advanced_(new BoolSetting(QStringLiteral("editorAdvanced"), false, defaults, this))
    , atOnce_(new BoolSetting(Captions::linesAtOnceKey(), true, defaults, this))
    , panelEditor_(new EditorModelPanels(editor, this))
    , actions_(std::make_unique<EditorActions>(editor, *this))
{
    setFont(Fonts::rounded(Theme::bodySize));
    // The screen itself holds the keyboard while none of its fields has it,
    // so that no field takes the focus when the window opens.
    setFocusPolicy(Qt::ClickFocus);
    setFocus(Qt::OtherFocusReason);
    auto* layout = new QVBoxLayout(this);
    // The window pads its screens above and below already; every point of
    // height here goes to the timeline and the list.
    layout->setContentsMargins(margin, 0, margin, 0);
    faces_ = new QStackedWidget(this);
    loadingFace_ = makeLoadingFace();
    emptyFace_ = makeEmptyFace();
    workArea_ = makeWorkArea();
    faces_->addWidget(workArea_);
    faces_->addWidget(loadingFace_);
    faces_->addWidget(emptyFace_);
    layout->addWidget(faces_);

    // The popovers get functions that make their panels, not finished panels. The jump panel is
    // also handed a way to close the popover it sits in.
    lookPopover_ = new Popover([this](Popover&) { return new LookPanel(store_, *panelEditor_); }, this);
    shiftPopover_ = new Popover([this](Popover&) { return new ShiftTimesPanel(*panelEditor_); }, this);
    jumpPopover_ =
        new Popover([this](Popover& popover) { return new JumpPanel(*panelEditor_, [&popover] { popover.close(); }); },
                    this);

    attachReactions();
    // The screen appears: the model records its steps on the window's stack.
    editor_.document().setUndoStack(&undoStack_);
    // These calls fill the faces for the first time. They need the widgets from the make methods,
    // so they cannot move above them.
    showFace();
    refreshTopBar();
    refreshStatus();
    loadDraft();
    refreshBox();
    captionList_->lookChanged(advanced());
    findBar_->hide();
}

// Child widgets are deleted by the base class after this body has run. Without the disconnect, a
// focus change during that time would call focusChanged on an object whose own members are already
// gone.
EditorView::~EditorView()
{
    // The focus leaves the box as the screen goes; nothing is left to commit to.
    disconnect(qApp, nullptr, this, nullptr);
}

QWidget* EditorView::makeLoadingFace()
{
    auto* face = new QWidget(this);
    auto* stack = new QVBoxLayout(face);
    stack->setSpacing(14);
    stack->addStretch(1);
    stack->addWidget(new Spinner(32, face), 0, Qt::AlignHCenter);
    // The text stays empty until showFace() fills it with the model's loading text.
    loadingText_ = textLabel(QString(), Fonts::rounded(Theme::titleSize, QFont::Medium), Theme::primaryText, face);
    stack->addWidget(loadingText_, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    return face;
}

QWidget* EditorView::makeEmptyFace()
{
    auto* face = new QWidget(this);
    auto* stack = new QVBoxLayout(face);
    stack->setSpacing(12);
    stack->addStretch(1);
    auto* card = new StartCard(
        {.symbol = QStringLiteral("captions.bubble.fill"),
         .title = QStringLiteral("Open a video and its captions"),
         .detail = QStringLiteral("Choose the video, its .srt or .ass file, or both. A video without captions starts "
                                  "empty, so you can add them while watching."),
         .button = QStringLiteral("Open video and captions…"),
         .hint = QStringLiteral("or drop them anywhere in this window")},
        [this] { openChooser(); }, [this](const QList<QUrl>& urls) { openDropped(urls); }, face);
    // As wide as 560 where the window has room, centred.
    card->setMaximumWidth(560);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    // The stretch of 100 against 1 on either side gives the card nearly the whole width until it
    // reaches its maximum. In a row 800 wide it stops at 560, and the two sides share the
    // remaining 240.
    centred->addWidget(card, 100);
    centred->addStretch(1);
    stack->addLayout(centred);
    // refreshStatus() fills this label with the same message as the status line of the work area,
    // since the two sit on different faces.
    emptyMessage_ = textLabel(QString(), Fonts::rounded(Theme::bodySize), Theme::orange, face);
    emptyMessage_->setWordWrap(true);
    emptyMessage_->setMaximumWidth(560);
    emptyMessage_->setAlignment(Qt::AlignHCenter);
    // Centred by stretches, not by the layout's alignment: an aligned label
    // gets the width of its one-line hint and a height of one line, which
    // cuts a long message off after its first line.
    auto* centredMessage = new QHBoxLayout;
    centredMessage->addStretch(1);
    centredMessage->addWidget(emptyMessage_, 100);
    centredMessage->addStretch(1);
    stack->addLayout(centredMessage);
    stack->addStretch(1);
    return face;
}

// The order matters at the end: the EditorShortcuts constructor calls refresh(), which asks
// focus(), and that reads captionBox_ and findBar_. The caption column, which creates both,
// therefore has to be built before the shortcuts.
QWidget* EditorView::makeWorkArea()
{
    auto* area = new QWidget(this);
    auto* stack = new QVBoxLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    // The lambdas read topBar_ and the popovers when a button is clicked, not now. That is why
    // they may name topBar_ before it is assigned and popovers that the constructor creates after
    // this method.
    topBar_ = new EditorTopBar(editor_,
                               {.open = [this] { openChooser(); },
                                .save = [this] { save(); },
                                .saveAs = [this](CaptionFile::Format format) { saveAs(format); },
                                .saveVideo = [this] { saveVideo(); },
                                .look = [this] { toggle(lookPopover_, topBar_->lookButton()); },
                                .shift = [this] { toggle(shiftPopover_, topBar_->shiftButton()); },
                                .jump = [this] { toggle(jumpPopover_, topBar_->jumpButton()); },
                                .find = [this] { toggleFind(); },
                                .setAdvanced = [this](bool advanced) { setAdvanced(advanced); }},
                               area);
    stack->addWidget(topBar_);

    auto* mainRow = new QHBoxLayout;
    mainRow->setSpacing(12);
    auto* videoColumn = new QVBoxLayout;
    videoColumn->setSpacing(6);
    videoArea_ = new VideoArea(editor_, store_, *atOnce_, *advanced_, *actions_, area);
    videoArea_->setMinimumWidth(460);
    videoColumn->addWidget(videoArea_);
    mainRow->addLayout(videoColumn, 1);
    QWidget* captionColumn = makeCaptionColumn();
    // Together with the video's minimum, the main row needs at least 460 + 12 + 520 = 992, or 1024
    // with the screen's margin of 16 on both sides. Beyond the minimums, both columns have the
    // same stretch.
    captionColumn->setMinimumWidth(520);
    mainRow->addWidget(captionColumn, 1);
    stack->addLayout(mainRow, 1);

    auto* timingCard = new GlassCard(area, cardRadius);
    auto* timing = new QVBoxLayout(timingCard);
    timing->setContentsMargins(10, 10, 10, 10);
    timing->setSpacing(8);
    timingSlot_ = new AreaSlot(QStringLiteral("timingSection"), Qt::transparent, 0, timingCard);
    timingSlot_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The card is always as high as the timing section needs: the whole
    // timeline and the word row stay at every window height, and the main
    // row above gives up the height instead (the list first, then the video).
    timingCard->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* timingContent = new QVBoxLayout(timingSlot_);
    timingContent->setContentsMargins(0, 0, 0, 0);
    // The timing section gets commitDraft as a callback, so it can have the typed text turned into
    // an edit without knowing this class.
    timingContent->addWidget(new TimingSection(editor_, store_, *panelEditor_, *actions_, {*advanced_, *atOnce_},
                                               [this] { commitDraft(); }, timingSlot_));
    timing->addWidget(timingSlot_);
    stack->addWidget(timingCard);

    status_ = textLabel(QString(), Fonts::rounded(12), Theme::secondaryText, area);
    status_->setWordWrap(true);
    stack->addWidget(status_);

    // The keys work while the work area is shown.
    shortcuts_ = std::make_unique<EditorShortcuts>(*area, editor_, *actions_, [this] { return focus().has_value(); });
    return area;
}

QWidget* EditorView::makeCaptionColumn()
{
    auto* column = new QWidget(this);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* card = new GlassCard(column, cardRadius);
    auto* cardStack = new QVBoxLayout(card);
    cardStack->setContentsMargins(12, 12, 12, 12);
    cardStack->setSpacing(8);
    captionBox_ = new CaptionBox(editor_, store_,
                                 {.applyTime = [this](CaptionBox::TimeField field) { applyTypedTime(field); },
                                  .nextTypo = [this] { nextTypo(); }},
                                 card);
    cardStack->addWidget(captionBox_);
    stack->addWidget(card);

    CaptionTextEdit* text = captionBox_->textBox();
    connect(text, &QPlainTextEdit::textChanged, this, &EditorView::updateTypingText);
    connect(text, &CaptionTextEdit::returnPressed, this, &EditorView::returnInBox);
    connect(text, &CaptionTextEdit::escapePressed, this, &EditorView::escapeInBox);
    connect(text, &CaptionTextEdit::deletePressed, this, &EditorView::deleteInBox);
    // The callback uses captionList_, which is created further down, so it must not run before
    // this method is done. The list is repainted through its viewport because a scroll area draws
    // its content there; an update of the view itself would not redraw the rows.
    spellCheck_ = new SpellCheckHook(*text, editor_, [this] {
        captionBox_->refreshTypos();
        captionList_->view()->viewport()->update();
    });

    auto* listStack = new QVBoxLayout;
    listStack->setSpacing(6);
    findBar_ = new FindBar({.findNext = [this] { findNext(); },
                            .replaceAll = [this] { replaceAll(); },
                            .close =
                                [this] {
                                    // The focus goes to the screen after the bar is closed, so
                                    // that no field holds the keyboard and the plain keys can work
                                    // again.
                                    setShowFind(false);
                                    dropFieldFocus();
                                },
                            .findChanged = [this] { countMatches(); }},
                           column);
    listStack->addWidget(findBar_);
    // The list reports a row the user picks through this callback; an empty value stands for no
    // row.
    captionList_ = new CaptionList(editor_, store_, [this](std::optional<int> row) { userSelected(row); }, column);
    listStack->addWidget(captionList_, 1);
    stack->addLayout(listStack, 1);
    return column;
}

void EditorView::attachReactions()
{
    // The focus is the user's input, not a model change: handled at once.
    connect(qApp, &QApplication::focusChanged, this, &EditorView::focusChanged);
    // The sender of a reaction can be the model or one of its parts, and `this` is the receiver.
    // Where several signals lead to one method, that method reads the current state and does not
    // depend on which signal came.
    ReactionPump& pump = ReactionPump::shared();
    pump.attach(atOnce_, &BoolSetting::changed, this, [this] { linesAtOnceChanged(); });
    pump.attach(&editor_, &EditorModel::selectionChanged, this, [this] { selectionChanged(); });
    pump.attach(&editor_, &EditorModel::newAtChanged, this, [this] { newAtChanged(); });
    // Changed lines can reload the draft, while captionsChanged below just recounts the matches
    // and refreshes the box.
    pump.attach(&editor_.document(), &EditorDocument::linesChanged, this, [this] { linesChanged(); });
    pump.attach(&editor_, &EditorModel::typingTextChanged, this, [this] { captionList_->typingChanged(); });
    for (const auto signal : {&EditorPlayback::playheadChanged, &EditorPlayback::playingChanged})
        pump.attach(&editor_.playback(), signal, this, [this] { captionList_->playheadChanged(); });
    for (const auto signal : {&EditorModel::videoURLChanged, &EditorModel::loadingChanged})
        pump.attach(&editor_, signal, this, [this] { showFace(); });
    pump.attach(&editor_, &EditorModel::messageChanged, this, [this] { refreshStatus(); });
    pump.attach(&editor_.videoExport(), &EditorVideoExport::exportErrorChanged, this, [this] { refreshStatus(); });
    pump.attach(&editor_.document(), &EditorDocument::dirtyChanged, this, [this] { refreshTopBar(); });
    pump.attach(&editor_, &EditorModel::sourceURLChanged, this, [this] { refreshTopBar(); });
    // The title names the bound caption file: another one opened for the same video, or a save under another name.
    pump.attach(&editor_.document(), &EditorDocument::fileChanged, this, [this] { refreshTopBar(); });
    pump.attach(&editor_.videoExport(), &EditorVideoExport::exportProgressChanged, this, [this] { refreshTopBar(); });
    pump.attach(&editor_.document(), &EditorDocument::captionsChanged, this, [this] {
        countMatches();
        refreshBox();
    });
    pump.attach(&store_, &StyleStore::styleChanged, this, [this] {
        captionList_->lookChanged(advanced());
        refreshBox();
    });
    // This is where a change of mode takes effect: setAdvanced() writes the setting, and the bar,
    // the box and the list follow from its signal.
    pump.attach(advanced_, &BoolSetting::changed, this, [this] {
        refreshTopBar();
        refreshBox();
        captionList_->lookChanged(advanced());
    });
}

// --- Faces and refreshes --------------------------------------------------

QWidget* EditorView::currentFace() const
{
    return faces_->currentWidget();
}

void EditorView::showFace()
{
    // An open video wins over loading, so the work area stays in view while something else loads.
    // The start card appears when there is neither.
    if (editor_.hasVideo()) {
        faces_->setCurrentWidget(workArea_);
    } else if (editor_.loading()) {
        loadingText_->setText(*editor_.loading());
        faces_->setCurrentWidget(loadingFace_);
    } else {
        faces_->setCurrentWidget(emptyFace_);
    }
    // This covers loading while a video is open: the first branch was taken then and left the text
    // untouched.
    if (editor_.loading())
        loadingText_->setText(*editor_.loading());
}

void EditorView::refreshTopBar()
{
    topBar_->refresh(advanced());
}

void EditorView::refreshStatus()
{
    // An export error takes the status line before any message, and in orange. With an error and a
    // message both present, the message is left out here but still goes to the label on the empty
    // face.
    const std::optional<QString>& failure = editor_.videoExport().exportError();
    const QString& message = editor_.message();
    status_->setVisible(failure || !message.isEmpty());
    status_->setText(failure ? *failure : message);
    // palette() gives a read-only reference, so a changed copy has to be set back.
    QPalette palette = status_->palette();
    palette.setColor(QPalette::WindowText, failure ? Theme::orange : Theme::secondaryText);
    status_->setPalette(palette);
    emptyMessage_->setVisible(!message.isEmpty());
    emptyMessage_->setText(message);
}

void EditorView::refreshBox()
{
    // The box gets its complete state each time, so callers need not know which part of it
    // changed.
    captionBox_->refresh({.newAt = editor_.newAt(), .line = editor_.selectedLine(), .advanced = advanced()});
}

bool EditorView::advanced() const
{
    return advanced_->value();
}

void EditorView::setAdvanced(bool advanced)
{
    // No refresh is called here; the reaction attached to advanced_ does that.
    advanced_->setValue(advanced);
}

// --- Reactions to the model ------------------------------------------------

void EditorView::selectionChanged()
{
    // The draft still points at the caption it was loaded from.
    commitDraft();
    // Loading comes after the commit, because it replaces the draft and would otherwise discard
    // what was typed for the previous caption. The list and the box are refreshed last and so show
    // the result of both steps.
    loadDraft();
    captionList_->selectionChanged();
    refreshBox();
}

void EditorView::newAtChanged()
{
    refreshBox();
    // When the place for a new caption is cleared, refreshing the box is enough: the draft and the
    // focus stay as they are.
    if (!editor_.newAt())
        return;
    // The draft is loaded before the box takes the focus, because the focus change runs
    // focusChanged() at once and with it updateTypingText().
    loadDraft();
    captionBox_->textBox()->setFocus(Qt::OtherFocusReason);
}

void EditorView::linesChanged()
{
    captionList_->linesChanged();
    // An edit from elsewhere must not wipe out typing in progress. If "Hello" was loaded and the
    // focused box now holds "Hello there", only the times are reloaded. A draft equal to the
    // loaded text, or a box without the focus, takes the caption's text again.
    const bool typing = focus() == Field::text && trimmedDraft() != draftLoaded_;
    if (typing)
        loadTimes();
    else
        loadDraft();
    refreshBox();
}

void EditorView::linesAtOnceChanged()
{
    // Turning the setting on leaves everything as it is; the steps below belong to turning it off.
    if (!atOnce_->value())
        return;
    // A tap-along ends without keeping the words tapped so far.
    if (editor_.tapAlong()) {
        // The tap-along is cleared before playback stops, so code that reacts to the stop finds
        // none running.
        editor_.setTapAlong(std::nullopt);
        editor_.stop();
    }
    editor_.setPickedWords({});
}

void EditorView::focusChanged(QWidget* old, QWidget* now)
{
    CaptionTextEdit* text = captionBox_->textBox();
    // `now` is null when the application loses the focus, so switching to another program commits
    // the draft too. Popups get no exception here, unlike in EditorShortcuts::focusChanged.
    if (old == text && now != text)
        commitDraft();
    // Entering and leaving the box both count. On leaving, this comes after the commit and so
    // works with the committed state.
    if (old == text || now == text)
        updateTypingText();
}

std::optional<EditorView::Field> EditorView::focus() const
{
    // The fields are compared by identity, so a focused widget outside the six below, the screen
    // itself included, gives no value. The shortcuts use this answer to turn the plain keys off: a
    // text field added to the screen has to be listed here, or those keys stay enabled while it
    // has the keyboard.
    const QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return std::nullopt;
    if (focused == captionBox_->textBox())
        return Field::text;
    if (focused == captionBox_->field(CaptionBox::TimeField::start))
        return Field::start;
    if (focused == captionBox_->field(CaptionBox::TimeField::end))
        return Field::end;
    if (focused == captionBox_->field(CaptionBox::TimeField::length))
        return Field::length;
    if (focused == findBar_->findField())
        return Field::find;
    if (focused == findBar_->replaceField())
        return Field::replace;
    return std::nullopt;
}

void EditorView::dropFieldFocus()
{
    // isAncestorOf is false for the screen itself and for widgets in other windows. The focus
    // therefore moves when a widget inside this screen has it, and a separate dialog keeps its
    // keyboard.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
}
