/*
 * Builds the controls for the caption style and keeps them in step with the store and the editor.
 * A control does not update its neighbours itself: it writes to the store or the editor, and their
 * change signals lead back to `refresh`, which sets every control from the current values. That
 * circle needs care, because setting a control in code can emit the same signal as a user's
 * change; signals are blocked where this would happen. Place is the one choice that goes to the
 * editor instead of the store.
 */
#include "ui/editor/panels/look_panel.h"

#include "captions/color_from_hex.h"
#include "captions/style_store.h"
#include "ui/editor/panels/color_text.h"
#include "ui/editor/panels/look_presets.h"
#include "ui/editor/panels/panel_keys.h"
#include "ui/editor/panels/place_choices.h"
#include "ui/editor/panels/preset_tile.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/color_well.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/kit/toggle.h"

#include "ui/kit/pop_up_picker.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace {

// The slider counts quarter steps.
constexpr int sizeSteps = 4;

// Works on a copy of the whole style and stores it in one call, so fields the change does not
// touch keep their values and the store is set once per change.
void changeStyleIn(StyleStore& store, const std::function<void(CaptionStyle&)>& change)
{
    CaptionStyle style = store.style();
    change(style);
    store.setStyle(style);
}

// What a colour chooser's colour does to the style. It holds only the store,
// since the chooser outlives a popover's panel.
ColorWell::Pick colorPick(StyleStore& store, QString CaptionStyle::*field)
{
    // The pointer to member lets one function serve both the text and the box colour. The store is
    // held by reference and must outlive the chooser.
    return [&store, field](const QColor& color) {
        // A colour without a text form leaves the style as it was.
        const std::optional<QString> text = colorText(color);
        if (text)
            changeStyleIn(store, [&](CaptionStyle& style) { style.*field = *text; });
    };
}

QHBoxLayout* row(QWidget* parent, const QString& label)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(12);
    QLabel* name = textLabel(label, Fonts::rounded(Theme::bodySize), Theme::primaryText, parent);
    name->setFixedWidth(60);
    layout->addWidget(name);
    return layout;
}

}  // namespace

LookPanel::LookPanel(StyleStore& store, PanelEditor& editor, std::function<void()> onSave,
                     std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , editor_(editor)
{
    setFont(Fonts::rounded(Theme::bodySize));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(18, 18, 18, 18);
    stack->setSpacing(14);
    // The panel takes its size from the layout's size hint and follows it when the contents
    // change, so it can't be resized by hand.
    stack->setSizeConstraint(QLayout::SetFixedSize);

    const QString title = onSave ? QStringLiteral("How captions look in the saved video")
                                 : QStringLiteral("How captions look");
    stack->addWidget(textLabel(title, Fonts::rounded(Theme::titleSize, QFont::Bold), Theme::primaryText, this));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    int index = 0;
    for (const CaptionStyle::Look& look : LookPresets::presets()) {
        auto* tile = new PresetTile(look, this);
        // The look is captured by value, so the handler does not depend on the loop variable. The
        // style is read at the click, so size and lines chosen since the panel was built are kept.
        connect(tile, &QAbstractButton::clicked, this,
                [this, look] { changeStyle([&](CaptionStyle& style) { style = LookPresets::applying(style, look); }); });
        // Four tiles to a row: index 5 goes to row 1, column 1.
        grid->addWidget(tile, index / 4, index % 4);
        tiles_.push_back(tile);
        ++index;
    }
    stack->addLayout(grid);
    stack->setAlignment(grid, Qt::AlignHCenter);

    addRows(stack);

    stack->addWidget(textLabel(QStringLiteral("Drag the captions on the video to move them."), Fonts::rounded(12),
                               Theme::secondaryText, this));

    // `onSave` alone decides whether the panel has buttons and the Return and Escape keys; an
    // `onCancel` given without it is not used.
    if (onSave) {
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch();
        auto* cancel = new CapsuleButton(QStringLiteral("Cancel"), this);
        cancel->setSize(CapsuleButton::Size::large);
        auto* save = new CapsuleButton(QStringLiteral("Save video…"), this);
        save->setSize(CapsuleButton::Size::large);
        save->setStyle(CapsuleButton::Style::prominent);
        // Shared by the button and Escape, and harmless when no `onCancel` was given.
        const auto cancelled = [onCancel] {
            if (onCancel)
                onCancel();
        };
        connect(cancel, &QAbstractButton::clicked, this, cancelled);
        connect(save, &QAbstractButton::clicked, this, [onSave] { onSave(); });
        onPanelKey(this, QKeySequence(Qt::Key_Escape), cancelled);
        onPanelReturn(this, onSave);
        buttons->addWidget(cancel);
        buttons->addWidget(save);
        stack->addLayout(buttons);
    }

    // Both sources are needed: the style sets most controls, while the places offered also depend
    // on the captions.
    ReactionPump::shared().attach(&store_, &StyleStore::styleChanged, this, [this] { refresh(); });
    ReactionPump::shared().attach(&editor_, &PanelEditor::changed, this, [this] { refresh(); });
    // The controls start without the current values, so they are filled once here rather than at
    // the first change. This has to follow `addRows`, since `refresh` uses every control made
    // there.
    refresh();
}

// Makes the controls and connects them, but leaves their values to `refresh`. Each handler changes
// one field of the style.
void LookPanel::addRows(QVBoxLayout* stack)
{
    QHBoxLayout* colors = row(this, QStringLiteral("Color"));
    textWell_ = new ColorWell(QStringLiteral("Text"), colorPick(store_, &CaptionStyle::textColor), this);
    colors->addWidget(textWell_);
    boxWell_ = new ColorWell(QStringLiteral("Box"), colorPick(store_, &CaptionStyle::boxColor), this);
    boxWell_->setToolTip(QStringLiteral("The bar under the video, or the box behind the words (Black box, Soft box, "
                                        "Purple box)"));
    colors->addWidget(boxWell_);
    colors->addStretch();
    stack->addLayout(colors);

    QHBoxLayout* sizes = row(this, QStringLiteral("Size"));
    size_ = new QSlider(Qt::Horizontal, this);
    // From 12 to 40 steps, which is a size of 3 to 10. Position 29 stands for 7.25, and a page
    // step moves by one whole size.
    size_->setRange(3 * sizeSteps, 10 * sizeSteps);
    size_->setSingleStep(1);
    size_->setPageStep(sizeSteps);
    size_->setFixedWidth(220);
    // `valueChanged` also comes from `setValue` in code, which is why `refresh` blocks the
    // slider's signals.
    connect(size_, &QSlider::valueChanged, this, [this](int steps) {
        changeStyle([steps](CaptionStyle& style) { style.size = static_cast<double>(steps) / sizeSteps; });
    });
    sizes->addWidget(size_);
    sizeText_ = textLabel({}, Fonts::mono(12), Theme::secondaryText, this);
    sizes->addWidget(sizeText_);
    sizes->addStretch();
    stack->addLayout(sizes);

    QHBoxLayout* lines = row(this, QStringLiteral("Lines"));
    lines_ = new PopUpPicker(this);
    lines_->addItem(QStringLiteral("1 line at a time"), 1);
    for (int count = 2; count <= 5; ++count)
        lines_->addItem(QStringLiteral("%1 lines").arg(count), count);
    // `activated` is sent only for a user's choice, so setting the index in `refresh` needs no
    // blocker. The count is read from the item's data, not worked out from its index.
    connect(lines_, &QComboBox::activated, this, [this](int index) {
        const int count = lines_->itemData(index).toInt();
        changeStyle([count](CaptionStyle& style) { style.lines = count; });
    });
    lines->addWidget(lines_);
    roll_ = new Toggle(QStringLiteral("Roll up, as in live captions"), this);
    roll_->setToolTip(
        QStringLiteral("Earlier captions stay and move up as new words come. They clear when the signing stops."));
    // `toggled` is also sent when the state is set in code, so `refresh` has to block this one
    // too.
    connect(roll_, &QAbstractButton::toggled, this,
            [this](bool on) { changeStyle([on](CaptionStyle& style) { style.roll = on; }); });
    lines->addWidget(roll_);
    lines->addStretch();
    stack->addLayout(lines);

    QHBoxLayout* place = row(this, QStringLiteral("Place"));
    // Starts empty because the segments depend on the style and the captions; `refresh` supplies
    // them.
    place_ = new SegmentedControl({}, this);
    connect(place_, &SegmentedControl::activated, this, &LookPanel::choosePlace);
    place->addWidget(place_);
    place->addStretch();
    stack->addLayout(place);
}

// Sets every control from the stored style and the captions. It must not write to either, or
// showing a value would count as changing it.
void LookPanel::refresh()
{
    const CaptionStyle& style = store_.style();
    for (PresetTile* tile : tiles_)
        tile->showStyle(style);

    textWell_->setColor(colorFromHex(style.textColor));
    boxWell_->setColor(colorFromHex(style.boxColor));
    boxWell_->setTitle(style.placement == CaptionStyle::Placement::bar ? QStringLiteral("Bar") : QStringLiteral("Box"));
    // The box colour matters only when there is a bar or a box to paint, so the well is disabled
    // for plain, outlined and shadowed text on the video.
    boxWell_->setEnabled(style.placement == CaptionStyle::Placement::bar
                         || style.background == CaptionStyle::Background::box);

    {
        // Without the blocker, showing a style could alter it: a size of 7.1 is 28.4 steps, shown
        // as 28, and the handler would store 7.0. A size beyond the slider's range would likewise
        // be stored as the nearest end.
        const QSignalBlocker blocker(size_);
        size_->setValue(static_cast<int>(std::lround(style.size * sizeSteps)));
    }
    // The C library's formatting, which rounds an exact half to even (7.25
    // reads 7.2) as the platform the panel follows does.
    char sizeText[32];
    std::snprintf(sizeText, sizeof sizeText, "%.1f", style.size);
    sizeText_->setText(QString::fromLatin1(sizeText));

    // A count that is not in the list gives index -1, which leaves the picker with nothing
    // selected.
    lines_->setCurrentIndex(lines_->findData(style.lines));
    {
        const QSignalBlocker blocker(roll_);
        roll_->setChecked(style.roll == true);
    }
    // Roll-up needs an earlier line to move up, so it is offered from two lines on. The stored
    // setting is kept while the toggle is disabled.
    roll_->setEnabled(style.lines >= 2);

    // The number of segments can change with the placement or after a drag, so they are rebuilt
    // each time, and the selection is set after them because it is an index into the new list.
    const PlaceChoices places = PlaceChoices::of(editor_.captions(), style);
    QStringList texts;
    for (const PlaceChoices::Choice& choice : places.choices)
        texts.append(choice.text);
    place_->setSegments(texts);
    place_->setCurrentIndex(places.selected);
}

void LookPanel::changeStyle(const std::function<void(CaptionStyle&)>& change)
{
    changeStyleIn(store_, change);
}

// The segment carries only an index, so the list is made again by the same rule as in `refresh` to
// find its position. The bounds check covers an index that the current, perhaps shorter, list no
// longer has.
void LookPanel::choosePlace(int index)
{
    const PlaceChoices places = PlaceChoices::of(editor_.captions(), store_.style());
    if (index < 0 || index >= static_cast<int>(places.choices.size()))
        return;
    const Captions::Position position = places.choices[index].position;
    // No height is passed, so choosing the place of a dragged caption again keeps the height it
    // was dragged to.
    editor_.setPosition(QStringLiteral("Move Captions"), position, std::nullopt);
    // The choice is also saved as the default position, apart from the change to the document.
    Captions::saveDefaultPosition(position);
}
