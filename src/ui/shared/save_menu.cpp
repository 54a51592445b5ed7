/*
 * Joins a save button and a menu arrow into one control that hands every choice straight to the
 * AppModel. It keeps no state of its own: three model signals, attached through the reaction pump,
 * lead to refresh(), which decides whether the control is enabled.
 */
#include "ui/shared/save_menu.h"

#include "transcribe/app_model.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/reaction_pump.h"

#include <QHBoxLayout>
#include <QMenu>

namespace {

QString itemTitle(const SaveFormat format)
{
    switch (format) {
    case SaveFormat::txt: return QStringLiteral("Text (.txt)");
    case SaveFormat::srt: return QStringLiteral("Captions for most apps (.srt)");
    case SaveFormat::ass: return QStringLiteral("Styled captions (.ass)");
    }
    // Reached only by a value outside the listed formats.
    return {};
}

}  // namespace

SaveMenu::SaveMenu(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
{
    save_ = new CapsuleButton(QStringLiteral("Save"), this);
    save_->setSymbol(QStringLiteral("square.and.arrow.down"));
    save_->setSize(CapsuleButton::Size::large);
    arrow_ = new CapsuleButton(QString(), this);
    arrow_->setSymbol(QStringLiteral("chevron.down"));
    arrow_->setSize(CapsuleButton::Size::large);
    arrow_->setPadding(10);
    arrow_->setAccessibleName(QStringLiteral("More ways to save"));

    menu_ = new QMenu(this);
    // The entries follow the order of allSaveFormats; a format added there appears by itself but
    // needs its title in itemTitle().
    for (const SaveFormat format : allSaveFormats)
        menu_->addAction(itemTitle(format), this, [this, format] { model_.save(format); });
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Copy transcript"), this, [this] { model_.copyTranscript(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(save_);
    row->addWidget(arrow_);
    setToolTip(QStringLiteral("Save the transcript as text (Ctrl+S). Open the menu for .srt or .ass caption files."));

    connect(save_, &CapsuleButton::clicked, this, [this] { model_.save(SaveFormat::txt); });
    // Lines up the right edges of menu and arrow, with a gap of 4 below. With an arrow 40 wide and
    // a menu 200 wide, x is -160 from the arrow's left edge.
    connect(arrow_, &CapsuleButton::clicked, this,
            [this] { menu_->popup(arrow_->mapToGlobal(QPoint(arrow_->width() - menu_->sizeHint().width(),
                                                                 arrow_->height() + 4))); });

    auto& pump = ReactionPump::shared();
    for (auto changed : {&AppModel::linesChanged, &AppModel::inProgressChanged, &AppModel::signersChanged})
        pump.attach(&model_, changed, this, [this] { refresh(); });
    refresh();
}

void SaveMenu::refresh()
{
    // Disabling this widget disables both buttons inside it. Signers are enough to enable it, even
    // without a transcript.
    setEnabled(model_.hasTranscript() || !model_.signers().empty());
}
