/*
 * Connects the models to the widgets of the main window. Changes of mode, run and account, drags
 * and the welcome flag all lead to refresh, which works out one WindowLayers value and applies it
 * to the screens, the header and the layers. Requests to edit files pass through handleEditFiles,
 * which switches the mode and then either opens the files or holds them until accountChanged sees
 * a sign-in. The constructor's order matters: later steps fill slots made by earlier ones, and
 * refresh comes last because it needs the finished widgets.
 */
#include "ui/main/main_view.h"

#include "editor/editor_model.h"
#include "platform/service_config.h"
#include "platform/user_defaults.h"
#include "service/account.h"
#include "transcribe/app_model.h"
#include "ui/account/account_badge.h"
#include "ui/account/account_gate.h"
#include "ui/account/change_password_sheet.h"
#include "ui/editor/editor_view.h"
#include "ui/kit/crossfade.h"
#include "ui/kit/file_drops.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/theme.h"
#include "ui/main/app_icon.h"
#include "ui/main/app_name.h"
#include "ui/main/app_notifications.h"
#include "ui/main/card_cover.h"
#include "ui/main/file_routing.h"
#include "ui/main/home_view.h"
#include "ui/main/mode_switch.h"
#include "ui/main/overlay_layer.h"
#include "ui/main/start_screen_button.h"
#include "ui/main/welcome_card.h"
#include "ui/settings/settings_button.h"
#include "ui/settings/settings_view.h"
#include "ui/update/update_prompt.h"
#include "ui/transcribe/engine_glow.h"
#include "ui/transcribe/follow_engine.h"
#include "ui/transcribe/status_pill.h"
#include "ui/transcribe/transcribe_view.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Stored once the welcome card has been finished. A missing value counts as false, so a fresh set
// of defaults brings the card up.
const QString welcomedKey = QStringLiteral("welcomed");

// A run that is finishing still counts. The answer blocks the way to the start screen, goes into
// the routing of drops and marks the update prompt as busy.
bool isRunUnderWay(const RunState run)
{
    return run == RunState::running || run == RunState::paused || run == RunState::finishing;
}

// The accent line inside the window's edge while files are dragged over it.
class DropHighlight : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::accent, 4));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the path, so an inset of 8 with a 4-pixel line paints from 6 to 10
        // pixels inside the edge and nothing is cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(8, 8, -8, -8), 16, 16);
    }
};

// The frosted backdrop behind the welcome card, over the whole window.
class Backdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor veil = Theme::window;
        // 0xe6 is 230 of 255, about 90 percent opaque, so the window still shows faintly through.
        veil.setAlpha(0xe6);
        painter.fillRect(rect(), veil);
    }
};

}  // namespace

MainView::MainView(const Models& models, QWidget* parent)
    : QWidget(parent)
    , model_(models.model)
    , account_(models.account)
    , editor_(models.editor)
    , defaults_(models.defaults)
    , notifications_(models.notifications)
{
    setAcceptDrops(true);
    qApp->installEventFilter(new FileDragsPastFields(*this));
    if (model_.updates()) {
        settings_ = new SettingsView(model_, defaults_, this);
        connect(settings_, &SettingsView::changePasswordRequested, this,
                [this] { (new ChangePasswordSheet(account_, settings_))->open(); });
    }

    screens_ = new QStackedWidget(this);
    homeView_ = new HomeView(model_, notifications_, screens_);
    transcriptionScreen_ = new QWidget(screens_);
    transcriptionScreen_->setObjectName(QStringLiteral("transcriptionScreen"));
    editorView_ = new EditorView(editor_, models.styles, models.undoStack, defaults_, screens_);
    screens_->addWidget(homeView_);
    screens_->addWidget(transcriptionScreen_);
    screens_->addWidget(editorView_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 18);
    column->setSpacing(14);
    column->addWidget(makeHeader());
    column->addWidget(screens_, 1);

    // The layers are children of this view but stay out of its layout, so that they can lie over
    // the header and the screens. They get their size in resizeEvent and their stacking order in
    // refresh.
    engineGlowLayer_ = new OverlayLayer(QStringLiteral("engineGlowLayer"), this);
    dropHighlight_ = new DropHighlight(this);
    // The line is only painted, so clicks must reach the widgets below it.
    dropHighlight_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropHighlight_->hide();
    accountGateLayer_ = new OverlayLayer(QStringLiteral("accountGateLayer"), this);
    accountGateLayer_->setContent(new AccountGate({.account = account_,
                                                   .session = AccountSession::of(model_),
                                                   .defaults = defaults_,
                                                   .appName = appName(),
                                                   .appIcon = appIcon(104),
                                                   .termsUrl = ServiceConfig::current().termsUrl},
                                                  model_));
    welcomeLayer_ = makeWelcomeLayer();
    updatePromptLayer_ = new OverlayLayer(QStringLiteral("updatePromptLayer"), this);
    if (Updates* updates = model_.updates()) {
        updatePrompt_ = new UpdatePrompt(*updates);
        updatePromptLayer_->setContent(updatePrompt_);
    }

    (new QVBoxLayout(transcriptionScreen_))->setContentsMargins(0, 0, 0, 0);
    auto* transcribeView = new TranscribeView(model_, editor_, defaults_);
    transcriptionScreen_->layout()->addWidget(transcribeView);
    placeSettingsButton(transcribeView->settingsButtonSlot());
    auto* pill = new StatusPill(model_.engine());
    statusPillSlot_->layout()->addWidget(pill);
    auto* glow = new EngineGlow(model_.engine());
    engineGlowLayer_->setContent(glow);
    engineGlowLayer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // One callback feeds both widgets, so the pill in the header and the glow over the window get
    // the same engine state.
    followEngine(model_, this, [pill, glow](EngineDisplay engine) {
        pill->setEngine(engine);
        glow->setEngine(engine);
    });

    // Under a card nothing of the window may be used, its shortcuts included.
    cardCover_ = new CardCover({startButton_->parentWidget(), screens_},
                               {accountGateLayer_, welcomeLayer_, updatePromptLayer_}, this);

    // Set before stateChanged is attached: if somebody is already signed in, the next account
    // change must not look like a new sign-in.
    signedIn_ = account_.state().kind == AccountState::Kind::signedIn;
    auto& pump = ReactionPump::shared();
    pump.attach(&model_, &AppModel::modeChanged, this, [this] { refresh(); });
    pump.attach(&model_, &AppModel::runChanged, this, [this] { refresh(); });
    pump.attach(&model_, &AppModel::areaChanged, this, [this] { model_.refreshStatus(); });
    pump.attach(&account_, &Account::stateChanged, this, [this] { accountChanged(); });
    connect(&notifications_, &AppNotifications::editFiles, this,
            [this](const std::optional<QStringList>& paths) { handleEditFiles(paths); });
    connect(&notifications_, &AppNotifications::showWelcome, this, [this] { setShowWelcome(true); });
    // Brings the widgets in line with the models' present state, since the handlers above run only
    // on later changes.
    refresh();
}

MainView::~MainView() = default;

// Besides returning the header, this sets startButton_, modeSwitch_ and the two slots. The
// constructor has to call it before it fills the pill's slot, which is left empty here.
QWidget* MainView::makeHeader()
{
    auto* header = new QWidget(this);
    header->setFixedHeight(44);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    startButton_ = new StartScreenButton(header);
    // The member is a plain QWidget pointer, so the cast is needed to reach the button's own
    // signal.
    connect(static_cast<StartScreenButton*>(startButton_), &StartScreenButton::clicked, this, [this] { goHome(); });
    // The switch reads and writes the mode through the model alone. The model's modeChanged then
    // leads to refresh, which repaints the switch.
    modeSwitch_ = new ModeSwitch([this] { return model_.mode(); }, [this](AppMode mode) { model_.setMode(mode); },
                                 header);
    accountBadgeSlot_ = new QWidget(header);
    accountBadgeSlot_->setObjectName(QStringLiteral("accountBadgeSlot"));
    new QHBoxLayout(accountBadgeSlot_);
    accountBadgeSlot_->layout()->setContentsMargins(0, 0, 0, 0);
    accountBadgeSlot_->layout()->addWidget(
        new AccountBadge(account_, AccountSession::of(model_).signOut, accountBadgeSlot_));
    statusPillSlot_ = new QWidget(header);
    statusPillSlot_->setObjectName(QStringLiteral("statusPillSlot"));
    new QHBoxLayout(statusPillSlot_);
    statusPillSlot_->layout()->setContentsMargins(0, 0, 0, 0);

    row->addWidget(startButton_);
    row->addSpacing(16);
    // The two equal stretches centre the switch in the space between the start button and the
    // badges, which is not always the middle of the window.
    row->addStretch(1);
    row->addWidget(modeSwitch_);
    row->addSpacing(16);
    row->addStretch(1);
    row->addWidget(accountBadgeSlot_);
    row->addWidget(statusPillSlot_);
    return header;
}

// The gear lives at the end of the transcription screen's control bar but
// opens the window's settings; without an update checker there is neither.
void MainView::placeSettingsButton(QWidget* slot)
{
    Updates* updates = model_.updates();
    slot->setVisible(updates != nullptr);
    if (!updates)
        return;
    auto* settingsButton = new SettingsButton(*updates, slot);
    connect(settingsButton, &SettingsButton::clicked, this, [this] { showSettings(); });
    slot->layout()->addWidget(settingsButton);
}

// A plain widget rather than an OverlayLayer, so refresh shows it with setVisible instead of
// setWanted. It starts hidden, and the card's callback leads to finishWelcome.
QWidget* MainView::makeWelcomeLayer()
{
    auto* layer = new Backdrop(this);
    layer->setObjectName(QStringLiteral("welcomeLayer"));
    auto* centre = new QVBoxLayout(layer);
    centre->addWidget(new WelcomeCard(ServiceConfig::current().baseUrl.host(), [this] { finishWelcome(); }, layer),
                      0, Qt::AlignCenter);
    layer->hide();
    return layer;
}

QWidget* MainView::currentScreen() const
{
    return screens_->currentWidget();
}

// Reads the current state afresh on each call and changes nothing. The welcome has two inputs: the
// stored flag, which outlasts the process, and showWelcome_, which the Help menu can turn on again
// after the card was finished.
WindowLayers MainView::layers() const
{
    return windowLayers({.mode = model_.mode(),
                         .dropTargeted = dropTargeted_,
                         .welcomed = defaults_.boolValue(welcomedKey).value_or(false),
                         .showWelcome = showWelcome_,
                         .account = account_.state().kind});
}

// The account gate and the welcome card fade in and out over the window; a
// new mode's screen fades in over the old one.
void MainView::animateChange(const WindowLayers& shown)
{
    using namespace std::chrono_literals;
    // Both records are empty on the first refresh, so the window starts without a fade. If a layer
    // and the mode change together, the layer's 300 ms fade is the only one begun.
    if (shownLayers_ && (shown.accountGate != shownLayers_->accountGate || shown.welcome != shownLayers_->welcome))
        Crossfade::begin(this, 300ms);
    else if (shownMode_ && *shownMode_ != model_.mode())
        Crossfade::begin(this, 250ms);
    shownLayers_ = shown;
    shownMode_ = model_.mode();
}

void MainView::refresh()
{
    const WindowLayers shown = layers();
    // Has to come before the widgets change: the fade begins while the window still shows the old
    // screen and layers.
    animateChange(shown);
    switch (model_.mode()) {
    case AppMode::home: screens_->setCurrentWidget(homeView_); break;
    case AppMode::transcribe: screens_->setCurrentWidget(transcriptionScreen_); break;
    case AppMode::edit: screens_->setCurrentWidget(editorView_); break;
    }
    modeSwitch_->setVisible(shown.modeSwitch);
    modeSwitch_->update();
    statusPillSlot_->setVisible(shown.statusPill);
    engineGlowLayer_->setWanted(shown.engineGlow);
    dropHighlight_->setVisible(shown.dropHighlight);
    accountGateLayer_->setWanted(shown.accountGate);
    welcomeLayer_->setVisible(shown.welcome);
    updatePromptLayer_->setWanted(shown.updatePrompt);
    // The prompt exists only with an update checker, whereas its layer is always made and can be
    // set without a test.
    if (updatePrompt_) {
        updatePrompt_->setBusy(isRunUnderWay(model_.run()));
        updatePrompt_->setPresent(shown.updatePrompt);
    }
    // Bottom to top.
    for (QWidget* layer : {static_cast<QWidget*>(engineGlowLayer_), dropHighlight_,
                           static_cast<QWidget*>(accountGateLayer_), welcomeLayer_,
                           static_cast<QWidget*>(updatePromptLayer_)})
        layer->raise();
}

void MainView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout sizes the layers, so each gets the whole area here. A new layer has to be added to
    // this list and to the one in refresh.
    for (QWidget* layer : {static_cast<QWidget*>(engineGlowLayer_), dropHighlight_,
                           static_cast<QWidget*>(accountGateLayer_), welcomeLayer_,
                           static_cast<QWidget*>(updatePromptLayer_)})
        layer->setGeometry(rect());
}

void MainView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window gets a show event each time it is shown again, but only the first may bring up the
    // welcome card. If the card is never finished, it returns at the next start.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (!defaults_.boolValue(welcomedKey).value_or(false))
        setShowWelcome(true);
}

void MainView::showSettings()
{
    if (settings_)
        settings_->present();
}

// Does nothing while a run is under way, so the user stays with the transcription until it ends.
void MainView::goHome()
{
    if (isRunUnderWay(model_.run()))
        return;
    model_.setMode(AppMode::home);
}

void MainView::setShowWelcome(const bool show)
{
    if (showWelcome_ == show)
        return;
    showWelcome_ = show;
    refresh();
}

void MainView::finishWelcome()
{
    // Stored before the card is taken down, because setShowWelcome refreshes at once and layers
    // reads this value.
    defaults_.setValue(welcomedKey, true);
    setShowWelcome(false);
}

void MainView::setDropTargeted(const bool targeted)
{
    // Without a change there is nothing to refresh, so repeated calls cost nothing.
    if (dropTargeted_ == targeted)
        return;
    dropTargeted_ = targeted;
    refresh();
}

// The route depends on the paths, the mode and whether a run is under way. Editor files go out as
// a notification that comes back to handleEditFiles, so true can also mean that they are only
// being held for a sign-in.
bool MainView::handleDrop(const QStringList& paths)
{
    switch (routeDrop(paths, model_.mode(), isRunUnderWay(model_.run()))) {
    case FileRoute::editor:
        notifications_.postEditFiles(paths);
        return true;
    case FileRoute::transcribe:
        model_.setMode(AppMode::transcribe);
        // Only the first path is opened. The route must therefore stand for at least one path, as
        // first() may not be called on an empty list.
        model_.openVideo(paths.first());
        return true;
    case FileRoute::nothing:
    case FileRoute::refused:
        return false;
    }
    return false;
}

void MainView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends no leave or drop event for a drag that was not accepted, so the highlight must stay
    // off here: nothing would clear it.
    if (!event->mimeData()->hasUrls() || !FileDrops::copyable(*event))
        return;
    FileDrops::takeAsCopy(*event);
    setDropTargeted(true);
}

void MainView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    setDropTargeted(false);
}

void MainView::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight has to be cleared here.
    setDropTargeted(false);
    // The drop is routed only if it can be copied, and accepted only if handleDrop took it;
    // otherwise the source learns that nothing was taken.
    if (FileDrops::copyable(*event) && handleDrop(localPaths(event->mimeData()->urls())))
        FileDrops::takeAsCopy(*event);
    else
        event->ignore();
}

void MainView::handleEditFiles(const std::optional<QStringList>& paths)
{
    // The mode changes even when nobody is signed in, so the editor's screen is already current
    // when the sign-in comes.
    model_.setMode(AppMode::edit);
    if (account_.state().kind != AccountState::Kind::signedIn) {
        // The newest request replaces the one held before. One without paths leaves nothing held,
        // so no chooser opens after the sign-in.
        pendingEdit_ = paths;
        return;
    }
    openInEditor(paths);
}

void MainView::accountChanged()
{
    const bool signedIn = account_.state().kind == AccountState::Kind::signedIn;
    // True only on the step from signed out to signed in. A further change while signed in gives
    // false, so held files are not opened by it.
    const bool cameIn = signedIn && !signedIn_;
    signedIn_ = signedIn;
    refresh();
    if (cameIn && pendingEdit_) {
        // Copied out because reset destroys the held list. Clearing it before the opening makes
        // sure that the files are opened once.
        const QStringList paths = *pendingEdit_;
        pendingEdit_.reset();
        openInEditor(paths);
    }
}

// On the next turn, once the editor screen shows.
void MainView::openInEditor(const std::optional<QStringList>& paths)
{
    // The paths are captured by value, since the caller's list may be gone when the timer fires.
    // With this view as the context, the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this, paths] {
        if (!paths) {
            editorView_->openChooser();
            return;
        }
        QList<QUrl> urls;
        for (const QString& path : *paths)
            urls << QUrl::fromLocalFile(path);
        editorView_->openDropped(urls);
    });
}
