/*
 * Joins a save button and a menu button into one fixed-size control and passes each choice
 * straight to the model. The button saves as text; the menu has one entry per format in
 * allSaveFormats, then copying. The control keeps no state about the transcript.
 */
#include "ui/account/save_menu.h"

#include "transcribe/app_model.h"
#include "ui/kit/capsule_button.h"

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
    // Reached only by a value outside the cases. Leaving out a default lets compilers warn about
    // an enumerator without a title.
    return {};
}

}  // namespace

SaveMenu::SaveMenu(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , save_(new CapsuleButton(QStringLiteral("Save"), this))
    , more_(new CapsuleButton(QString(), this))
    , menu_(new QMenu(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    save_->setSymbol(QStringLiteral("square.and.arrow.down"));
    more_->setSymbol(QStringLiteral("chevron.down"));
    save_->setToolTip(QStringLiteral("Save the transcript as text (Ctrl+S). Open the menu for .srt or .ass caption files."));
    row->addWidget(save_);
    row->addWidget(more_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // The format is copied into each action because the loop variable ends with its turn. The
    // model is held by reference and must outlive this widget.
    for (const SaveFormat format : allSaveFormats)
        menu_->addAction(itemTitle(format), this, [&model, format] { model.save(format); });
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Copy transcript"), this, [&model] { model.copyTranscript(); });

    connect(save_, &QAbstractButton::clicked, this, [&model] { model.save(SaveFormat::txt); });
    // Places the menu's top left corner at the button's lower left. popup() returns at once, and
    // the chosen action runs later.
    connect(more_, &QAbstractButton::clicked, this,
            [this] { menu_->popup(more_->mapToGlobal(QPoint(0, more_->height()))); });
}
