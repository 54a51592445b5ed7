/*
 * Builds the caption card's widgets once, in the constructor, and afterwards shows, hides, labels
 * and enables them from the State given to refresh(). User input leaves in two ways: the time
 * fields and the typo button call the Actions callbacks, while the signer and colour menus edit
 * the document through the editor model. The text of the time fields and of the text box is not
 * written here; the owner reaches those widgets through field() and textBox(). refresh() stores
 * the State because the menus, built anew at each click, read the current caption from it.
 */
#include "ui/editor/caption_box/caption_box.h"

#include "captions/color_from_hex.h"
#include "captions/letters_and_digits.h"
#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "platform/time_texts.h"
#include "ui/editor/caption_box/caption_colors.h"
#include "ui/editor/caption_box/caption_text_edit.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int fieldWidth = 88;

QLineEdit* timeField(const QString& help, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setFont(Fonts::mono(12));
    field->setFixedWidth(fieldWidth);
    field->setToolTip(help);
    return field;
}

CapsuleButton* detailButton(const QString& label, const QString& symbol, QWidget* parent)
{
    auto* button = new CapsuleButton(label, parent);
    button->setSymbol(symbol);
    button->setLabelFont(Fonts::rounded(12, QFont::Medium));
    button->setPadding(10);
    return button;
}

// Callers connect to triggered(), which setChecked() does not emit, so setting the initial mark
// here can't start an edit.
QAction* checkedAction(QMenu* menu, const QString& text, bool checked)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

}  // namespace

// The editor and the store are held by reference and must outlive the box. Both callbacks in
// `actions` are called without a test for emptiness, so both have to be set. Until the first
// refresh() the box has a default State: no caption, no new time, not advanced.
CaptionBox::CaptionBox(EditorModel& editor, const StyleStore& store, Actions actions, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , store_(store)
    , actions_(std::move(actions))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    timeRow_ = makeTimeRow();
    stack->addWidget(timeRow_);

    text_ = new CaptionTextEdit(this);
    stack->addWidget(text_);

    hint_ = textLabel(QStringLiteral("Return: keep and go to the next caption · Shift+Return: new line · Esc: undo typing"),
                      Fonts::rounded(Theme::captionSize), Theme::tertiaryText, this);
    stack->addWidget(hint_);

    stack->addWidget(makeDetailsRow());
}

QWidget* CaptionBox::makeTimeRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    // This label and fieldsRow_ share the row, and refresh() shows exactly one of them: the label
    // for a new caption, the fields otherwise.
    newLabel_ = textLabel(QString(), Fonts::rounded(12, QFont::DemiBold), Theme::secondaryText, row);
    layout->addWidget(newLabel_);

    fieldsRow_ = new QWidget(row);
    auto* fields = new QHBoxLayout(fieldsRow_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);
    auto pair = [&](const QString& label, QLineEdit* field, TimeField which) {
        auto* group = new QHBoxLayout;
        group->setSpacing(4);
        group->addWidget(textLabel(label, Fonts::rounded(12, QFont::DemiBold), Theme::secondaryText, fieldsRow_));
        group->addWidget(field);
        fields->addLayout(group);
        // Only Return applies a time from here; leaving the field does nothing. The inner lambda
        // copies `which`, because it runs long after this function's locals, which `pair` itself
        // takes by reference, are gone.
        connect(field, &QLineEdit::returnPressed, this, [this, which] { actions_.applyTime(which); });
    };
    start_ = timeField(QStringLiteral("Ctrl+3: start at the video"), fieldsRow_);
    end_ = timeField(QStringLiteral("Ctrl+4: end at the video"), fieldsRow_);
    length_ = timeField(QStringLiteral("How long it shows"), fieldsRow_);
    pair(QStringLiteral("Start"), start_, TimeField::start);
    pair(QStringLiteral("End"), end_, TimeField::end);
    pair(QStringLiteral("Duration"), length_, TimeField::length);
    chars_ = textLabel(QString(), Fonts::mono(Theme::captionSize), Theme::secondaryText, fieldsRow_);
    fields->addWidget(chars_);
    layout->addWidget(fieldsRow_);
    layout->addStretch(1);
    return row;
}

QWidget* CaptionBox::makeDetailsRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The stretch comes first, so the buttons gather at the right end, whichever of them are
    // hidden.
    layout->addStretch(1);

    nextTypo_ = detailButton(QString(), QStringLiteral("textformat.abc.dottedunderline"), row);
    nextTypo_->setToolTip(QStringLiteral("Go to the next caption with a misspelled word. To keep a word, right-click "
                                         "it and choose Learn Spelling."));
    connect(nextTypo_, &QAbstractButton::clicked, this, [this] { actions_.nextTypo(); });
    layout->addWidget(nextTypo_);

    signer_ = detailButton(QStringLiteral("Signer"), QStringLiteral("person.2.fill"), row);
    signer_->setToolTip(
        QStringLiteral("Who signed this caption. The name shows before a caption when the signer changes."));
    connect(signer_, &QAbstractButton::clicked, this, [this] {
        // Built at the click, so names and check marks match the document at that moment. popup()
        // returns at once, so the menu has to outlive this lambda; deleting it on close keeps used
        // menus from piling up as children of the box.
        QMenu* menu = makeSignerMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(signer_->mapToGlobal(QPoint(0, signer_->height() + 4)));
    });
    layout->addWidget(signer_);

    color_ = detailButton(QStringLiteral("Color"), QStringLiteral("circle.fill"), row);
    color_->setToolTip(
        QStringLiteral("This caption's color. Colors are kept in .ass files and in a video saved with captions."));
    connect(color_, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = makeColorMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(color_->mapToGlobal(QPoint(0, color_->height() + 4)));
    });
    layout->addWidget(color_);
    return row;
}

QLineEdit* CaptionBox::field(TimeField field) const
{
    switch (field) {
    case TimeField::start:
        return start_;
    case TimeField::end:
        return end_;
    case TimeField::length:
        // The duration leaves the switch and takes the final return, so every path gives a field.
        break;
    }
    return length_;
}

// Sets every state-dependent part anew, so calls may come in any order and repeat. If both newAt
// and line are set, newAt decides the time row and the placeholder, while the colour and signer
// still come from the line. With neither, the time row, the text box and the colour button are
// disabled.
void CaptionBox::refresh(const State& state)
{
    state_ = state;
    const bool isNew = state.newAt.has_value();
    const bool hasLine = state.line.has_value();

    // A new caption's time shows even without the advanced setting, but an existing caption's
    // fields need it: a selected line with advanced off hides the whole row and leaves the text
    // box usable.
    timeRow_->setVisible(isNew || state.advanced);
    timeRow_->setEnabled(isNew || hasLine);
    newLabel_->setVisible(isNew);
    fieldsRow_->setVisible(!isNew);
    if (isNew)
        newLabel_->setText(QStringLiteral("New caption at ") + precisionTimeText(*state.newAt));
    // The count sits inside fieldsRow_, so even when made visible here it appears only while that
    // row and the time row do.
    chars_->setVisible(hasLine);
    if (hasLine)
        chars_->setText(QString::number(lettersAndDigitsCount(state.line->text)) + QStringLiteral(" chars"));

    text_->setEnabled(isNew || hasLine);
    text_->setPlaceholderText(isNew ? QStringLiteral("Type the new caption, then press Return") : QString());
    hint_->setVisible(state.advanced);

    // A null info stands for both no caption and a caption without extra data; either way speaker
    // and colour stay empty and the fallbacks below apply.
    const SharedLineInfo info = hasLine ? state.line->info : SharedLineInfo();
    const std::optional<QString> speaker = info ? info->speaker : std::nullopt;
    // Any signer named shows the button; the document's lines tell at the
    // first one, without grouping every word into captions again.
    const std::vector<Captions::Line>& lines = editor_.document().lines();
    // Visibility depends on the whole document and not on this caption, so a caption without a
    // signer can still be given one once another caption has one.
    signer_->setVisible(std::any_of(lines.begin(), lines.end(),
                                    [](const Captions::Line& line) { return line.info && line.info->speaker; }));
    signer_->setLabel(speaker.value_or(QStringLiteral("Signer")));
    color_->setEnabled(hasLine);
    const std::optional<QString> own = info ? info->color : std::nullopt;
    // The dot shows the colour the caption really gets: its own, or the look's text colour when it
    // has none.
    color_->setSymbolColor(colorFromHex(own.value_or(store_.style().textColor)));
    refreshTypos();
}

// Apart from refresh(), so that a change in the spelling answers can update this button without a
// new State. With no typos the button is hidden, so its label with a zero is not seen.
void CaptionBox::refreshTypos()
{
    const int typos = editor_.find().typoCount();
    nextTypo_->setVisible(typos >= 1);
    nextTypo_->setLabel(QStringLiteral("Next typo (%1)").arg(typos));
}

// The new menu is a child of the box, and the caller decides when it goes, as the button's handler
// does with WA_DeleteOnClose. It reads the caption from state_ and the speakers and the names
// setting from the document.
QMenu* CaptionBox::makeSignerMenu()
{
    auto* menu = new QMenu(this);
    const std::vector<Captions::Speaker> speakers = editor_.document().captions().speakers();
    const std::optional<QString> current =
        state_.line && state_.line->info ? state_.line->info->speaker : std::optional<QString>();

    menu->addSection(QStringLiteral("This caption"));
    for (const Captions::Speaker& speaker : speakers) {
        // An empty `current` equals no name, so a caption without a signer leaves every entry
        // unmarked.
        QAction* item = checkedAction(menu, speaker.name, current == speaker.name);
        // Naming the signer needs a caption. The colour entries further down stay enabled without
        // one, since they address a signer by name.
        item->setEnabled(state_.line.has_value());
        // Copied for the handler, because `speakers` is a local that is gone by the time the user
        // picks an entry.
        const QString name = speaker.name;
        connect(item, &QAction::triggered, this, [this, name] { editor_.edits().setSigner(name); });
    }
    menu->addSeparator();
    for (const Captions::Speaker& speaker : speakers) {
        QMenu* colors = menu->addMenu(QStringLiteral("Color for ") + speaker.name);
        for (const CaptionColor& color : captionColors()) {
            const QString name = speaker.name;
            const std::optional<QString> hex = color.hex;
            // The listed digits go on unchanged, without the comparison with the look's colour
            // that setCaptionColor() makes; the first entry passes no colour.
            connect(colors->addAction(color.name), &QAction::triggered, this, [this, name, hex] {
                editor_.edits().setSignerColor(QStringLiteral("Change Signer Color"), name, hex);
            });
        }
    }
    menu->addSeparator();
    // The value at the time of building is captured, and the handler sets its opposite: with names
    // shown, the pick is called "Hide Names" and passes false.
    const bool shown = editor_.document().captions().showNames;
    connect(checkedAction(menu, QStringLiteral("Show names"), shown), &QAction::triggered, this, [this, shown] {
        editor_.edits().setShowNames(shown ? QStringLiteral("Hide Names") : QStringLiteral("Show Names"), !shown);
    });
    return menu;
}

QMenu* CaptionBox::makeColorMenu()
{
    auto* menu = new QMenu(this);
    const std::optional<QString> current =
        state_.line && state_.line->info ? state_.line->info->color : std::optional<QString>();
    for (const CaptionColor& color : captionColors()) {
        const std::optional<QString> hex = color.hex;
        // The marks follow the look's current text colour, so the same caption can have another
        // entry marked after the look changes.
        connect(checkedAction(menu, color.name, captionColorChecked(hex, current, store_.style().textColor)),
                &QAction::triggered, this, [this, hex] { setCaptionColor(hex); });
    }
    return menu;
}

// A pick equal to the look's colour is stored as none: with a look of FFD60A, choosing Yellow
// stores no colour, and the caption's dot then follows the look if that later turns white.
void CaptionBox::setCaptionColor(const std::optional<QString>& hex)
{
    editor_.edits().setColor(storedCaptionColor(hex, store_.style().textColor));
}
