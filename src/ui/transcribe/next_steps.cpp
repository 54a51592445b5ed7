/*
 * Builds the guide card once and afterwards only changes its texts, ticks and visibility. The
 * constructor makes the steps in order, which fills steps_, then the list, the button and the
 * note, and attaches refresh() to the model's changes. refresh() reads everything from the model
 * and keeps no state of its own, so it can run at any time after construction.
 */
#include "ui/transcribe/next_steps.h"

#include "editor/open_in_editor.h"
#include "transcribe/app_model.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/transcribe/step_badge.h"
#include "ui/transcribe/transcribe_pieces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QRectF wholePicture(0, 0, 1, 1);
// The badge and the space beside it: where a step's texts begin.
constexpr int textIndent = 26 + 12;

}  // namespace

// The order matters: the makeStep() calls must run as 1, 2, 3, because their place in steps_
// follows the call order, and the first refresh() must come after the steps, the list and the
// button exist.
NextSteps::NextSteps(AppModel& model, EditorModel& editor, const QString& serviceHost, QWidget* parent)
    : GlassCard(parent, 18)
    , model_(model)
{
    auto* title = textLabel(QStringLiteral("Next"), Fonts::rounded(17, QFont::Bold), Theme::primaryText, this);

    // The name field sits 6 closer to the first step than the guide's spacing.
    auto* firstStep = new QWidget(this);
    auto* firstColumn = new QVBoxLayout(firstStep);
    firstColumn->setContentsMargins(0, 0, 0, 0);
    firstColumn->setSpacing(18 - 6);
    // The texts are empty because they depend on whether a signer is finished already; refresh()
    // fills them in.
    firstColumn->addWidget(makeStep(1, QString(), QString()));
    signerNameField_ = TranscribePieces::signerNameField(model_, firstStep);
    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(textIndent, 0, 0, 0);
    nameRow->addWidget(signerNameField_);
    firstColumn->addLayout(nameRow);

    QWidget* secondStep = makeStep(2, QStringLiteral("Choose the part (optional)"),
                                   QStringLiteral("Move along the timeline, then click Start here and End here."));
    QWidget* thirdStep = makeStep(
        3, QStringLiteral("Click Start"),
        QStringLiteral("The video plays in real time and the text fills in here. You can pause at any time."));

    signersList_ = TranscribePieces::signersList(model_, this);
    fixWords_ = new CapsuleButton(QStringLiteral("Fix words and timing"), this);
    fixWords_->setSymbol(QStringLiteral("captions.bubble.fill"));
    fixWords_->setSize(CapsuleButton::Size::large);
    fixWords_->setLabelFont(Fonts::rounded(14, QFont::DemiBold));
    fixWords_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fixWords_->setToolTip(QStringLiteral("Open the signers so far in Edit captions, together in time order"));
    // The editor is captured by reference and used at each click, so it must outlive this card.
    connect(fixWords_, &CapsuleButton::clicked, this, [this, &editor] { openInEditor(model_, editor); });

    privacyNote_ = textLabel(QStringLiteral("Only the movement of the hands, face and body goes to ") + serviceHost
                                 + QStringLiteral(", never the video. It uses the captioning time on your account."),
                             Fonts::rounded(12), Theme::tertiaryText, this);
    privacyNote_->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    column->addWidget(title);
    column->addWidget(firstStep);
    column->addWidget(secondStep);
    column->addWidget(thirdStep);
    column->addWidget(signersList_);
    column->addWidget(fixWords_);
    // Takes up the spare height, which keeps the note at the bottom of the card even while the
    // list and the button are hidden.
    column->addStretch(1);
    column->addWidget(privacyNote_);

    auto& pump = ReactionPump::shared();
    // These four cover the values refresh() reads: the area, both ends of the chosen part and the
    // finished signers. A new value read there needs its signal here.
    for (auto changed : {&AppModel::areaChanged, &AppModel::trimStartChanged, &AppModel::trimEndChanged,
                         &AppModel::signersChanged})
        pump.attach(&model_, changed, this, [this] { refresh(); });
    refresh();
}

// Makes a row of badge and texts and records its parts in steps_, so that the accessors and
// refresh() can reach them later. The caller places the returned row in a layout.
QWidget* NextSteps::makeStep(const int number, const QString& title, const QString& detail)
{
    auto* step = new QWidget(this);
    auto* badge = new StepBadge(number, step);
    auto* titleLabel = textLabel(title, Fonts::rounded(15, QFont::DemiBold), Theme::primaryText, step);
    auto* detailLabel = textLabel(detail, Fonts::rounded(13), Theme::secondaryText, step);
    detailLabel->setWordWrap(true);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    texts->addWidget(titleLabel);
    texts->addWidget(detailLabel);
    auto* row = new QHBoxLayout(step);
    row->setContentsMargins(0, 0, 0, 0);
    // The same 12 is the second part of textIndent; change both together, or the name field no
    // longer lines up with the texts of the step.
    row->setSpacing(12);
    row->addWidget(badge, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    steps_.push_back({badge, titleLabel, detailLabel});
    return step;
}

// Numbers count from 1, as on the badge, so step 1 is at index 0. A number without a step, 0
// included, makes at() throw std::out_of_range.
StepBadge* NextSteps::stepBadge(const int number) const
{
    return steps_.at(number - 1).badge;
}

QLabel* NextSteps::stepTitle(const int number) const
{
    return steps_.at(number - 1).title;
}

QLabel* NextSteps::stepDetail(const int number) const
{
    return steps_.at(number - 1).detail;
}

void NextSteps::refresh()
{
    // An empty list means nobody is finished yet, which picks the wording of the first step and
    // hides the list and its button further down.
    const bool firstSigner = model_.signers().empty();
    steps_[0].title->setText(firstSigner ? QStringLiteral("Mark the signer") : QStringLiteral("Mark the next signer"));
    steps_[0].detail->setText(
        firstSigner ? QStringLiteral("Drag a box around the person signing. Without a box, the whole picture is watched.")
                    : QStringLiteral("Drag a box around the next person signing."));
    steps_[0].badge->setDone(model_.area() != wholePicture);
    // Either end is enough: a start of 0 with an end set counts as a chosen part, and so does a
    // start above 0 with no end.
    steps_[1].badge->setDone(model_.trimStart() > 0 || model_.trimEnd().has_value());
    signersList_->setVisible(!firstSigner);
    fixWords_->setVisible(!firstSigner);
}
