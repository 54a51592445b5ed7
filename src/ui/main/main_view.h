#pragma once

#include "ui/main/window_layers.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class Account;
class AppModel;
class AppNotifications;
class CardCover;
class EditorModel;
class EditorView;
class HomeView;
class ModeSwitch;
class OverlayLayer;
class QStackedWidget;
class QUndoStack;
class SettingsView;
class StyleStore;
class UpdatePrompt;
class UserDefaults;

// The content of the one main window: a header (the start-screen button,
// the mode switch, the account badge and the status pill) above the screen
// of the current mode, and the layers over both. It routes files dropped
// on the window, opens the files asked for in the caption editor (holding
// them while nobody is signed in), and shows the welcome card on the first
// start.
class MainView : public QWidget {
    Q_OBJECT

public:
    struct Models {
        AppModel& model;
        Account& account;
        EditorModel& editor;
        StyleStore& styles;
        QUndoStack& undoStack;
        UserDefaults& defaults;
        AppNotifications& notifications;
    };

    explicit MainView(const Models& models, QWidget* parent = nullptr);
    ~MainView() override;

    // The places of the parts of the window that other screens fill.
    QWidget* transcriptionScreen() const { return transcriptionScreen_; }
    QWidget* accountBadgeSlot() const { return accountBadgeSlot_; }
    QWidget* statusPillSlot() const { return statusPillSlot_; }
    OverlayLayer* engineGlowLayer() const { return engineGlowLayer_; }
    OverlayLayer* accountGateLayer() const { return accountGateLayer_; }
    OverlayLayer* updatePromptLayer() const { return updatePromptLayer_; }

    HomeView* homeView() const { return homeView_; }
    EditorView* editorView() const { return editorView_; }
    EditorModel& editor() const { return editor_; }
    ModeSwitch* modeSwitch() const { return modeSwitch_; }
    QWidget* startScreenButton() const { return startButton_; }
    QWidget* welcomeLayer() const { return welcomeLayer_; }
    QWidget* dropHighlight() const { return dropHighlight_; }
    QWidget* currentScreen() const;

    WindowLayers layers() const;
    const std::optional<QStringList>& pendingEdit() const { return pendingEdit_; }

    // The settings window, in front; none without an update checker.
    SettingsView* settingsView() const { return settings_; }
    void showSettings();

    // The routing of a drop on the window; true when the drop was taken.
    bool handleDrop(const QStringList& paths);
    void finishWelcome();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeWelcomeLayer();
    void placeSettingsButton(QWidget* slot);
    void goHome();
    void handleEditFiles(const std::optional<QStringList>& paths);
    void accountChanged();
    void openInEditor(const std::optional<QStringList>& paths);
    void setDropTargeted(bool targeted);
    void setShowWelcome(bool show);
    void animateChange(const WindowLayers& shown);
    void refresh();

    AppModel& model_;
    Account& account_;
    EditorModel& editor_;
    UserDefaults& defaults_;
    AppNotifications& notifications_;

    bool showWelcome_ = false;
    bool dropTargeted_ = false;
    std::optional<QStringList> pendingEdit_;
    bool signedIn_ = false;
    bool shownOnce_ = false;
    // What the window showed when last refreshed.
    std::optional<WindowLayers> shownLayers_;
    std::optional<AppMode> shownMode_;

    QWidget* startButton_;
    ModeSwitch* modeSwitch_;
    QWidget* accountBadgeSlot_;
    QWidget* statusPillSlot_;
    QStackedWidget* screens_;
    HomeView* homeView_;
    QWidget* transcriptionScreen_;
    EditorView* editorView_;
    OverlayLayer* engineGlowLayer_;
    QWidget* dropHighlight_;
    OverlayLayer* accountGateLayer_;
    QWidget* welcomeLayer_;
    OverlayLayer* updatePromptLayer_;
    UpdatePrompt* updatePrompt_ = nullptr;
    CardCover* cardCover_ = nullptr;
    SettingsView* settings_ = nullptr;
};
