#include "ui/editor/panels/split_panel.h"

#include "ui/editor/panels/flow_layout.h"
#include "ui/editor/panels/panel_keys.h"
#include "ui/editor/panels/split_choice.h"
#include "ui/editor/panels/split_word_button.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

SplitPanel::SplitPanel(PanelEditor& editor, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    body_ = new QWidget(this);
    outer->addWidget(body_);
    // Room beyond what the panel needs goes below it, not between its rows.
    outer->addStretch(1);

    auto* stack = new QVBoxLayout(body_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    title_ = textLabel({}, Fonts::rounded(14, QFont::Bold), Theme::primaryText, body_);
    heading->addWidget(title_, 0, Qt::AlignTop);
    instruction_ = textLabel({}, Fonts::rounded(Theme::bodySize), Theme::secondaryText, body_);
    instruction_->setWordWrap(true);
    heading->addWidget(instruction_, 1, Qt::AlignTop);
    stack->addLayout(heading);

    words_ = new QWidget(body_);
    flow_ = new FlowLayout(6, words_);
    stack->addWidget(words_);

    auto* preview = new QHBoxLayout;
    preview->setSpacing(8);
    first_ = new ElidedLabel({}, body_);
    second_ = new ElidedLabel({}, body_);
    for (ElidedLabel* part : {first_, second_}) {
        part->setFont(Fonts::rounded(Theme::bodySize));
        part->setColor(Theme::secondaryText);
        // The second text starts right after the first, not halfway across.
        preview->addWidget(part, part == second_ ? 1 : 0);
    }
    stack->addLayout(preview);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    auto* cancelButton = new CapsuleButton(QStringLiteral("Cancel"), body_);
    cancelButton->setLabelFont(Fonts::rounded(Theme::bodySize, QFont::Medium));
    connect(cancelButton, &QAbstractButton::clicked, this, &SplitPanel::cancel);
    buttons->addWidget(cancelButton);
    auto* splitButton = new CapsuleButton(QStringLiteral("Split"), body_);
    splitButton->setSymbol(QStringLiteral("scissors"));
    splitButton->setStyle(CapsuleButton::Style::prominent);
    splitButton->setLabelFont(Fonts::rounded(Theme::bodySize, QFont::Medium));
    connect(splitButton, &QAbstractButton::clicked, this, &SplitPanel::split);
    buttons->addWidget(splitButton);
    stack->addLayout(buttons);

    // Nothing in the panel takes the keyboard: its keys answer in the whole
    // window while it shows, but a field the user types in (the caption, a
    // time, the find bar) keeps its own Return and Escape.
    QList<QShortcut*> keys = onPanelReturn(body_, [this] { split(); }, Qt::WindowShortcut);
    keys << onPanelKey(body_, QKeySequence(Qt::Key_Escape), [this] { cancel(); }, Qt::WindowShortcut);
    const auto typing = [](const QWidget* focused) {
        return focused && focused->testAttribute(Qt::WA_InputMethodEnabled);
    };
    // Each key follows the focus for as long as it lives: a focus change
    // while the panel is taken down must not reach a key already gone.
    for (QShortcut* key : keys) {
        key->setEnabled(!typing(QApplication::focusWidget()));
        connect(qApp, &QApplication::focusChanged, key,
                [key, typing](QWidget*, QWidget* now) { key->setEnabled(!typing(now)); });
    }

    ReactionPump::shared().attach(&editor_, &PanelEditor::changed, this, [this] { refresh(); });
    refresh();
}

void SplitPanel::refresh()
{
    const std::optional<SplitChoice> choice
        = SplitChoice::of(editor_.lines(), editor_.splitting(), editor_.splitAt(), editor_.splitTime());
    body_->setVisible(choice.has_value());
    if (!choice)
        return showWords({});
    title_->setText(choice->title);
    instruction_->setText(choice->instruction);
    showWords(choice->words);
    first_->setText(choice->first);
    second_->setText(choice->second);
}

void SplitPanel::showWords(const std::vector<SplitChoice::WordButton>& words)
{
    // A click on a word only moves the split: the buttons stay and change
    // their marks, which keeps a long caption's click quick.
    const int count = static_cast<int>(words.size());
    while (flow_->count() > count) {
        QLayoutItem* item = flow_->takeAt(flow_->count() - 1);
        delete item->widget();
        delete item;
    }
    for (int index = 0; index < count; ++index) {
        if (index < flow_->count()) {
            static_cast<SplitWordButton*>(flow_->itemAt(index)->widget())->setWord(words[index]);
            continue;
        }
        auto* button = new SplitWordButton(words[index], words_);
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            if (SplitChoice::movesSplit(index))
                editor_.setSplitAt(index);
        });
        flow_->addWidget(button);
    }
}

void SplitPanel::split()
{
    if (const std::optional<int> caption = editor_.splitting())
        editor_.finishSplit(*caption, editor_.splitAt());
}

void SplitPanel::cancel()
{
    editor_.setSplitting(std::nullopt);
}
