/*
 * Builds the transcript column once, then keeps it in step with the model through refresh(), which
 * sets the texts and visibility of the parts that change. The three make functions store the child
 * widgets that refresh() uses, so all of them must run before its first call. Model signals reach
 * refresh() through the shared pump, and clicks go the other way, to the model or to
 * openInEditor(). The name field, the lines and the signers list get the model themselves, so
 * refresh() passes them no content.
 */
#include "ui/transcribe/transcript_panel.h"

#include "editor/open_in_editor.h"
#include "transcribe/app_model.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/symbol_icon.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/transcribe/signer_name_field.h"
#include "ui/transcribe/signers_list.h"
#include "ui/transcribe/transcript_lines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TranscriptPanel::TranscriptPanel(AppModel& model, EditorModel& editor, double textSize, QWidget* parent)
    : GlassCard(parent, 18)
    , model_(model)
    , nameField_(new SignerNameField(model, this))
    , lines_(new TranscriptLines(model, textSize, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(makeHeader());
    column->addWidget(nameField_);

    // The placeholder lies over the lines, in the same cell.
    auto* area = new QGridLayout;
    area->addWidget(lines_, 0, 0);
    // Created after lines_, the placeholder is the later sibling and so is stacked above it.
    area->addWidget(makePlaceholder(), 0, 0, Qt::AlignCenter);
    // The stretch of 1 gives spare height to the transcript, while the header, name field and
    // end-of-run group keep their own.
    column->addLayout(area, 1);
    column->addWidget(makeEndOfRun(editor));

    ReactionPump& pump = ReactionPump::shared();
    // One handler serves all five signals because refresh() reads everything afresh and needn't
    // know which of them fired.
    for (const auto signal : {&AppModel::linesChanged, &AppModel::inProgressChanged, &AppModel::runChanged,
                              &AppModel::videoChanged, &AppModel::signersChanged})
        pump.attach(&model_, signal, this, [this] { refresh(); });
    // The word count and placeholder labels start with empty text, so this first call fills them
    // and hides what doesn't apply yet.
    refresh();
}

void TranscriptPanel::setTextSize(double textSize)
{
    lines_->setTextSize(textSize);
}

QWidget* TranscriptPanel::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(textLabel(QStringLiteral("Transcript"), Fonts::rounded(17, QFont::Bold), Theme::primaryText, header));
    row->addStretch();
    wordCount_ = textLabel(QString(), Fonts::rounded(12), Theme::secondaryText, header);
    row->addWidget(wordCount_);
    copy_ = new CapsuleButton(QString(), header);
    copy_->setStyle(CapsuleButton::Style::plain);
    copy_->setSymbol(QStringLiteral("doc.on.doc"));
    copy_->setSymbolColor(Theme::secondaryText);
    copy_->setPadding(2);
    copy_->setToolTip(QStringLiteral("Copy the transcript"));
    connect(copy_, &QAbstractButton::clicked, this, [this] { model_.copyTranscript(); });
    row->addWidget(copy_);
    return header;
}

QWidget* TranscriptPanel::makePlaceholder()
{
    placeholder_ = new QWidget(this);
    // The placeholder covers part of the lines, so it lets clicks and wheel turns through to them.
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* stack = new QVBoxLayout(placeholder_);
    stack->setContentsMargins(30, 30, 30, 30);
    stack->setSpacing(10);
    stack->addWidget(new SymbolIcon(QStringLiteral("text.bubble"), 34, Theme::secondaryText, placeholder_), 0,
                     Qt::AlignHCenter);
    placeholderText_ = textLabel(QString(), Fonts::rounded(14, QFont::Medium), Theme::secondaryText, placeholder_);
    placeholderText_->setAlignment(Qt::AlignHCenter);
    placeholderText_->setWordWrap(true);
    stack->addWidget(placeholderText_);
    return placeholder_;
}

// The editor is kept only by the click handler below, as a reference, so it must live as long as
// the button can be clicked.
QWidget* TranscriptPanel::makeEndOfRun(EditorModel& editor)
{
    endOfRun_ = new QWidget(this);
    auto* group = new QVBoxLayout(endOfRun_);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(10);
    signersList_ = new SignersList(model_, endOfRun_);
    group->addWidget(signersList_);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    addSigner_ = new CapsuleButton(QStringLiteral("Add another signer"), endOfRun_);
    addSigner_->setSymbol(QStringLiteral("person.badge.plus"));
    addSigner_->setToolTip(QStringLiteral("Keep this transcript, then box the next person in the video and click "
                                          "Start. Edit captions puts everyone together."));
    connect(addSigner_, &QAbstractButton::clicked, this, [this] { model_.nextSigner(); });
    fixWords_ = new CapsuleButton(QStringLiteral("Fix words and timing"), endOfRun_);
    fixWords_->setSymbol(QStringLiteral("captions.bubble.fill"));
    fixWords_->setStyle(CapsuleButton::Style::prominent);
    connect(fixWords_, &QAbstractButton::clicked, this, [this, &editor] { openInEditor(model_, editor); });
    for (CapsuleButton* button : {addSigner_, fixWords_}) {
        button->setSize(CapsuleButton::Size::large);
        button->setLabelFont(Fonts::rounded(13, QFont::DemiBold));
        button->setPadding(8);
        // Expanding width and an equal stretch make the two buttons share the row evenly, whatever
        // the length of their labels.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(button, 1);
    }
    group->addLayout(row);
    return endOfRun_;
}

// Works from the model's present state alone, so it can run at any time and repeatedly with the
// same result.
void TranscriptPanel::refresh()
{
    const bool text = model_.hasTranscript();
    const bool active = isActive(model_.run());
    wordCount_->setVisible(text);
    wordCount_->setText(QString::number(model_.wordCount()) + QStringLiteral(" words"));
    copy_->setVisible(text);
    // Exactly one of the placeholder and the header's count and copy button is offered, as both
    // hang on the same flag.
    placeholder_->setVisible(!text);
    placeholderText_->setText(active ? QStringLiteral("Waiting for signing…")
                                     : QStringLiteral("The text appears here while the video plays."));
    const bool ended = model_.run() == RunState::finished || model_.run() == RunState::stopped;
    // An ended run isn't enough: without text, or once the video is gone, the group stays hidden.
    // A run stopped before any text came therefore leaves the placeholder and no buttons.
    endOfRun_->setVisible(ended && text && model_.video());
    // The list sits inside endOfRun_, so it appears only when that group is visible as well.
    signersList_->setVisible(!model_.signers().empty());
    fixWords_->setToolTip(model_.signers().empty()
                              ? QStringLiteral("Open these captions in Edit captions, to fix words and timing while "
                                               "watching the video")
                              : QStringLiteral("Open every signer's captions in Edit captions, together in time order"));
}
