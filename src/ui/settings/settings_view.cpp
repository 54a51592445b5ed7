/*
 * Assembles the settings window from a row of tab buttons and a stack of scrolling pages, which
 * share one index with the Tab enum. The constructor creates the pages, adds each button together
 * with its page, chooses the first tab and then follows the update signals for the badge. setTab
 * moves the page and the checked button together, whether a click or a caller asks for it.
 */
#include "ui/settings/settings_view.h"

#include "service/updates.h"
#include "transcribe/app_model.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/theme.h"
#include "ui/settings/account_settings.h"
#include "ui/settings/settings_tab_button.h"
#include "ui/settings/transcript_settings.h"
#include "ui/settings/update_settings.h"
#include "ui/update/update_offer.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Wraps a page in a scroll area, which takes ownership of it. The area has no parent yet and gets
// one when the caller adds it to the stack.
QScrollArea* scrolling(QWidget* page)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab reaches the page's controls, and the scroll follows them; the area
    // itself would be a stop that shows nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The page takes the area's width, so long notes wrap; with the horizontal bar off, a wider
    // page would be cut.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    scroll->setWidget(page);
    return scroll;
}

}  // namespace

// A dialog window, transient for the main window: window managers keep it
// over the main window and centre it there.
SettingsView::SettingsView(AppModel& model, UserDefaults& defaults, QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , model_(model)
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(520, 540);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::window);
    setPalette(palette);

    // The model must already have its updates and its account, as both pointers are dereferenced
    // here. Inside this constructor `updates` is this object and hides the tab number of the same
    // name.
    Updates& updates = *model.updates();
    transcript_ = new TranscriptSettings(model, defaults);
    account_ = new AccountSettings(model, *model.account());
    updates_ = new UpdateSettings(updates);
    connect(account_, &AccountSettings::changePasswordRequested, this, &SettingsView::changePasswordRequested);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 10, 0, 4);
    bar->setSpacing(4);
    bar->addStretch(1);
    pages_ = new QStackedWidget(this);
    // The order must be that of the Tab enum: setTab and refreshBadge use its values as indexes,
    // so the Updates entry has to stay third, at index 2.
    const struct {
        QString title;
        QString symbol;
        QWidget* page;
    } tabs[] = {{QStringLiteral("Transcript"), QStringLiteral("text.alignleft"), transcript_},
                {QStringLiteral("Account"), QStringLiteral("person.crop.circle"), account_},
                {QStringLiteral("Updates"), QStringLiteral("arrow.down.circle"), updates_}};
    for (const auto& tab : tabs) {
        auto* button = new SettingsTabButton(tab.title, tab.symbol, this);
        // Read before the button is appended, so it is the position the button and its page are
        // about to take: 0, 1, then 2. The lambda keeps its own copy.
        const int index = int(tabs_.size());
        connect(button, &SettingsTabButton::clicked, this, [this, index] { setTab(index); });
        bar->addWidget(button);
        tabs_.append(button);
        pages_->addWidget(scrolling(tab.page));
    }
    bar->addStretch(1);

    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,36);"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(bar);
    column->addWidget(line);
    column->addWidget(pages_, 1);
    // Has to follow the loop, since setTab reaches into tabs_ and pages_.
    setTab(transcript);

    auto& pump = ReactionPump::shared();
    pump.attach(&updates, &Updates::stateChanged, this, [this] { refreshBadge(); });
    pump.attach(&updates, &Updates::skippedChanged, this, [this] { refreshBadge(); });
    refreshBadge();

    // Escape and Ctrl+W close the window, as they close any secondary window.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
}

void SettingsView::present()
{
    // show() does nothing for a window that is already open, perhaps behind another; the next two
    // calls bring it forward and ask for the focus.
    show();
    raise();
    activateWindow();
}

int SettingsView::tab() const
{
    return pages_->currentIndex();
}

void SettingsView::setTab(const int tab)
{
    pages_->setCurrentIndex(tab);
    // setChecked does not emit clicked, so this does not lead back into setTab. `tab` must be a
    // valid index here.
    tabs_[tab]->setChecked(true);
}

SettingsTabButton* SettingsView::tabButton(const int tab) const
{
    // Unlike setTab, this accepts an index out of range and returns null for it.
    return tabs_.value(tab);
}

void SettingsView::refreshBadge()
{
    // The badge shows 1 while a version is on offer; 0 makes the button draw none.
    tabs_[updates]->setBadge(versionOnOffer(*model_.updates()) ? 1 : 0);
}
