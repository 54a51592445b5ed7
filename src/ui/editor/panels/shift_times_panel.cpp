/*
 * Builds the panel once in the constructor and turns its controls into calls of the editor's
 * shiftTimes. The Shift button and the Return key both end in shift(), which reads the field and
 * the direction at that moment; the quick buttons go through quickShift() with an amount that
 * carries its own sign. Both paths take the scope from the picker, and no caption or time is kept
 * between clicks.
 */
#include "ui/editor/panels/shift_times_panel.h"

#include "ui/editor/panels/panel_keys.h"
#include "ui/editor/panels/shift_amount.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include "ui/kit/pop_up_picker.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The sign is the direction: negative moves captions earlier, so these amounts ignore the
// Earlier/Later control.
constexpr double quickAmounts[] = {-1.0, -0.1, 0.1, 1.0};

}  // namespace

ShiftTimesPanel::ShiftTimesPanel(PanelEditor& editor, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
{
    setFixedWidth(400);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(12);

    stack->addWidget(textLabel(QStringLiteral("Shift Times"), Fonts::rounded(Theme::titleSize, QFont::Bold),
                               Theme::primaryText, this));

    auto* scopeRow = new QHBoxLayout;
    scopeRow->setSpacing(8);
    scopeRow->addWidget(textLabel(QStringLiteral("Captions"), Fonts::rounded(Theme::bodySize), Theme::primaryText, this));
    scope_ = new PopUpPicker(this);
    // Items are added in the order of shiftScopes, because scope() uses the picker's index to look
    // the value up again.
    for (const RawCase<EditorEdits::ShiftScope>& scope : EditorEdits::shiftScopes)
        scope_->addItem(scope.text.toString());
    scopeRow->addWidget(scope_);
    scopeRow->addStretch();
    stack->addLayout(scopeRow);

    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(8);
    amount_ = new QLineEdit(QStringLiteral("0.5"), this);
    amount_->setPlaceholderText(QStringLiteral("Seconds"));
    amount_->setFixedWidth(70);
    amountRow->addWidget(amount_);
    amountRow->addWidget(textLabel(QStringLiteral("seconds"), Fonts::rounded(Theme::bodySize), Theme::primaryText, this));
    later_ = new SegmentedControl({QStringLiteral("Earlier"), QStringLiteral("Later")}, this);
    // Index 0 is Earlier and 1 is Later; shift() tests for 1, so the order of the labels carries
    // meaning.
    later_->setCurrentIndex(0);
    later_->setFixedWidth(150);
    amountRow->addWidget(later_);
    auto* shiftButton = new CapsuleButton(QStringLiteral("Shift"), this);
    shiftButton->setStyle(CapsuleButton::Style::prominent);
    connect(shiftButton, &QAbstractButton::clicked, this, &ShiftTimesPanel::shift);
    amountRow->addWidget(shiftButton);
    amountRow->addStretch();
    stack->addLayout(amountRow);

    auto* quickRow = new QHBoxLayout;
    quickRow->setSpacing(8);
    quickRow->addWidget(textLabel(QStringLiteral("Quick:"), Fonts::rounded(Theme::bodySize), Theme::secondaryText, this));
    for (const double amount : quickAmounts) {
        auto* button = new CapsuleButton(QString::asprintf("%+.1f s", amount), this);
        // The amount is copied into the handler, since the loop variable is gone by the time of a
        // click.
        connect(button, &QAbstractButton::clicked, this, [this, amount] { quickShift(amount); });
        quickRow->addWidget(button);
    }
    quickRow->addStretch();
    stack->addLayout(quickRow);

    QLabel* note = textLabel(QStringLiteral("Text comes back a moment after the signing, so moving all captions a "
                                            "little earlier usually lines them up. Undo with Ctrl+Z."),
                             Fonts::rounded(Theme::captionSize + 1), Theme::secondaryText, this);
    note->setWordWrap(true);
    stack->addWidget(note);

    onPanelReturn(this, [this] { shift(); });
}

PanelEditor::ShiftScope ShiftTimesPanel::scope() const
{
    // A picker with nothing chosen reports -1, which the clamp turns into the first scope; this
    // needs shiftScopes to have at least one entry.
    const int last = static_cast<int>(EditorEdits::shiftScopes.size()) - 1;
    return EditorEdits::shiftScopes[std::clamp(scope_->currentIndex(), 0, last)].value;
}

void ShiftTimesPanel::shift()
{
    const std::optional<double> amount = shiftAmount(amount_->text());
    if (!amount)
        return;
    // A typed 0.5 with Earlier gives -0.5. A typed sign counts too, so -0.5 with Earlier gives 0.5
    // and moves captions later.
    editor_.shiftTimes(scope(), signedShift(*amount, later_->currentIndex() == 1));
}

void ShiftTimesPanel::quickShift(double seconds)
{
    editor_.shiftTimes(scope(), seconds);
}
