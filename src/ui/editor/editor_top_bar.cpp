/*
 * Builds the editor's first row once and then fills it from the model whenever refresh() is
 * called. Clicks run the functions in actions_, which must all be set, since calling an empty
 * std::function throws. The constructor leaves the title, the badge, the progress and the mode as
 * built, so the owner has to call refresh() before the row shows the model's state. A running
 * video export shows the progress bar and turns the save commands off.
 */
#include "ui/editor/editor_top_bar.h"

#include "editor/editor_model.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/fonts.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/symbol_icon.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>

#include <cmath>

namespace {

CapsuleButton* button(const QString& label, const QString& symbol, QWidget* parent)
{
    auto* made = new CapsuleButton(label, parent);
    made->setSymbol(symbol);
    return made;
}

// The label of each "Save as" item, in the menu's order.
QString formatLabel(CaptionFile::Format format)
{
    // The txt case breaks out to the last return, so the function returns a label on every path.
    switch (format) {
    case CaptionFile::Format::srt:
        return QStringLiteral("Captions for most apps (.srt)");
    case CaptionFile::Format::ass:
        return QStringLiteral("Styled captions with colors (.ass)");
    case CaptionFile::Format::txt:
        break;
    }
    return QStringLiteral("Text (.txt)");
}

// The alpha is written as a whole number from 0 to 255, which Qt style sheets accept. The badge's
// 0.25 becomes 64.
QString rgba(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

}  // namespace

// The model is kept by reference and must outlive the bar. The child widgets belong to the bar
// through their parent, so the plain pointers need no deleting.
EditorTopBar::EditorTopBar(const EditorModel& model, Actions actions, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , actions_(std::move(actions))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    row->addWidget(new SymbolIcon(QStringLiteral("doc.text"), 18, Theme::secondaryText, this));
    title_ = new ElidedLabel(QString(), this);
    title_->setFont(Fonts::rounded(14, QFont::DemiBold));
    title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(title_);

    badge_ = textLabel(QStringLiteral("Not saved"), Fonts::rounded(Theme::captionSize, QFont::DemiBold), Theme::orange,
                       this);
    QColor badgeFill = Theme::orange;
    badgeFill.setAlphaF(0.25);
    badge_->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 2px 8px; }")
                              .arg(rgba(badgeFill)));
    row->addWidget(badge_);
    // The spacer follows from the row's spacing: 8 - 10 gives -2, which takes back part of the 10
    // between the badge and the next button.
    row->addSpacing(8 - row->spacing());

    open_ = button(QStringLiteral("Open…"), QStringLiteral("folder"), this);
    connect(open_, &QAbstractButton::clicked, this, [this] { actions_.open(); });
    row->addWidget(open_);

    // The Save menu: its own click saves, the chevron beside it opens the
    // formats.
    auto* saveGroup = new QHBoxLayout;
    saveGroup->setSpacing(2);
    save_ = button(QStringLiteral("Save"), QStringLiteral("square.and.arrow.down"), this);
    connect(save_, &QAbstractButton::clicked, this, [this] { actions_.save(); });
    saveGroup->addWidget(save_);
    saveMenuButton_ = button(QString(), QStringLiteral("chevron.down"), this);
    saveMenuButton_->setPadding(6);
    // The button has no text, so a screen reader needs this name to announce it.
    saveMenuButton_->setAccessibleName(QStringLiteral("Save options"));
    saveMenu_ = makeSaveMenu();
    // The menu opens 4 pixels below the button, in line with its left edge. popup() returns at
    // once and the chosen item reports through its own connection.
    connect(saveMenuButton_, &QAbstractButton::clicked, this,
            [this] { saveMenu_->popup(saveMenuButton_->mapToGlobal(QPoint(0, saveMenuButton_->height() + 4))); });
    saveGroup->addWidget(saveMenuButton_);
    row->addLayout(saveGroup);

    look_ = button(QStringLiteral("Look"), QStringLiteral("textformat"), this);
    look_->setToolTip(QStringLiteral("How captions look, in the editor and in a video saved with captions (Ctrl+L)"));
    connect(look_, &QAbstractButton::clicked, this, [this] { actions_.look(); });
    row->addWidget(look_);

    progress_ = new QProgressBar(this);
    progress_->setFixedSize(120, 6);
    // The bar counts in thousandths, so it moves in finer steps than the whole percent in the
    // label.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                            "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                                 .arg(rgba(Theme::glassButtonHover), rgba(Theme::accent)));
    row->addWidget(progress_);
    progressLabel_ = textLabel(QString(), Fonts::rounded(12), Theme::secondaryText, this);
    // As wide as the widest text, so that the row keeps still as it counts.
    progressLabel_->setMinimumWidth(
        QFontMetrics(progressLabel_->font()).horizontalAdvance(progressText(1.0)) + 2);
    row->addWidget(progressLabel_);

    // The stretch takes the spare width, which keeps the buttons before it at the left and the
    // ones after it at the right.
    row->addStretch(1);

    shift_ = button(QStringLiteral("Shift Times…"), QStringLiteral("arrow.left.and.right"), this);
    shift_->setToolTip(QStringLiteral("Move captions earlier or later (Ctrl+I)"));
    connect(shift_, &QAbstractButton::clicked, this, [this] { actions_.shift(); });
    row->addWidget(shift_);
    jump_ = button(QStringLiteral("Jump to…"), QStringLiteral("arrow.right.to.line"), this);
    jump_->setToolTip(QStringLiteral("Move the video to a time (Ctrl+J)"));
    connect(jump_, &QAbstractButton::clicked, this, [this] { actions_.jump(); });
    row->addWidget(jump_);
    find_ = button(QStringLiteral("Find"), QStringLiteral("magnifyingglass"), this);
    find_->setToolTip(QStringLiteral("Find and replace (Ctrl+F)"));
    connect(find_, &QAbstractButton::clicked, this, [this] { actions_.find(); });
    row->addWidget(find_);

    mode_ = new SegmentedControl({QStringLiteral("Simple"), QStringLiteral("Advanced")}, this);
    mode_->setToolTip(QStringLiteral("Advanced adds exact times, reading speed, a row of play buttons, "
                                     "Shift Times and Jump to."));
    // Index 1 is Advanced because of the order of the labels above; refresh() relies on the same
    // order.
    connect(mode_, &SegmentedControl::activated, this, [this](int index) { actions_.setAdvanced(index == 1); });
    row->addWidget(mode_);
}

QMenu* EditorTopBar::makeSaveMenu()
{
    auto* menu = new QMenu(this);
    // The key in the text is part of the label: no shortcut is set on this action.
    connect(menu->addAction(QStringLiteral("Save (Ctrl+S)")), &QAction::triggered, this, [this] { actions_.save(); });
    menu->addSeparator();
    for (const auto& [format, raw] : CaptionFile::formats) {
        // The lambda below captures this copy, so each item keeps the format of its own turn of
        // the loop.
        const CaptionFile::Format chosen = format;
        connect(menu->addAction(QStringLiteral("Save as ") + formatLabel(format) + u'…'), &QAction::triggered, this,
                [this, chosen] { actions_.saveAs(chosen); });
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Save video with captions…")), &QAction::triggered, this,
            [this] { actions_.saveVideo(); });
    return menu;
}

QString EditorTopBar::progressText(double fraction)
{
    // Rounding down keeps 100% for a finished export: 0.999 shows 99%. The clamp holds a fraction
    // outside 0 to 1 at 0% or 100%.
    const double percent = std::floor(std::clamp(fraction, 0.0, 1.0) * 100);
    return QStringLiteral("Saving video %1%").arg(qint64(percent));
}

void EditorTopBar::refresh(bool advanced)
{
    title_->setText(model_.title());
    badge_->setVisible(model_.document().dirty());

    // An empty value means that no export is running; a value of 0 is a running export that has
    // just begun.
    const std::optional<double> progress = model_.videoExport().exportProgress();
    save_->setEnabled(!progress);
    saveMenuButton_->setEnabled(!progress);
    // The menu's items are turned off one by one as well, so a menu that is already open cannot
    // start a save during the export.
    for (QAction* action : saveMenu_->actions())
        action->setEnabled(!progress);
    progress_->setVisible(progress.has_value());
    progressLabel_->setVisible(progress.has_value());
    if (progress) {
        // 0.4567 sets the bar to 457 of 1000, while the label shows 45%.
        progress_->setValue(int(std::lround(std::clamp(*progress, 0.0, 1.0) * 1000)));
        progressLabel_->setText(progressText(*progress));
    }

    shift_->setVisible(advanced);
    jump_->setVisible(advanced);
    // Setting the index here must not come back as a user's choice through setAdvanced. The
    // blocker holds mode_'s signals until the method returns.
    const QSignalBlocker blocker(mode_);
    mode_->setCurrentIndex(advanced ? 1 : 0);
}
