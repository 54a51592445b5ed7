#pragma once

#include "service/update_state.h"
#include "ui/settings/settings_form.h"

#include <QDateTime>

class CapsuleButton;
class Spinner;
class Updates;

// The Updates tab: this version and the latest one, what changed, the
// download with a button to download or to show the installer, the time of
// the last check and "Check now". Follows the update checker.
class UpdateSettings : public SettingsForm {
    Q_OBJECT

public:
    explicit UpdateSettings(Updates& updates, QWidget* parent = nullptr);

    // "Checked " and the time of day in the user's short format.
    static QString lastCheckedText(const QDateTime& checked);

    bool checking() const { return checks_ > 0; }
    CapsuleButton* checkNowButton() const { return checkNow_; }
    // The download or "Show installer" button, when the state has one.
    CapsuleButton* actionButton() const { return action_; }

private:
    void rebuild();
    void addReleaseRows(QWidget* section);
    QWidget* checkRow(QWidget* parent);
    void checkNow();
    void showChecking();

    Updates& updates_;
    UpdateState shown_;  // without its fraction
    int checks_ = 0;
    CapsuleButton* checkNow_ = nullptr;
    Spinner* spinner_ = nullptr;
    CapsuleButton* action_ = nullptr;
};
