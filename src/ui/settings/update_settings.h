#pragma once

#include "service/update_state.h"
#include "ui/settings/settings_form.h"

#include <QDateTime>

class CapsuleButton;
class QLabel;
class Spinner;
class Updates;

// The Updates tab: this version and the latest one, what changed, the
// download with a button to download or to show the installer, the time of
// the last check and "Check now". Follows the update checker in place, so a
// click on the tab is never lost to an answer that arrives meanwhile.
class UpdateSettings : public SettingsForm {
    Q_OBJECT

public:
    explicit UpdateSettings(Updates& updates, QWidget* parent = nullptr);

    // "Checked " and the time of day in the user's short format.
    static QString lastCheckedText(const QDateTime& checked);

    bool checking() const { return checks_ > 0; }
    CapsuleButton* checkNowButton() const { return checkNow_; }
    // The download or "Show installer" button, when the state has one.
    CapsuleButton* actionButton() const;

private:
    QWidget* releaseRows(QWidget* section);
    QWidget* checkRow(QWidget* parent);
    void refresh();
    void showChangelog(const QList<UpdateChanges>& changes);
    void checkNow();
    void showChecking();

    Updates& updates_;
    int checks_ = 0;
    QLabel* latest_ = nullptr;
    QWidget* whatsNew_ = nullptr;
    QWidget* changelogCard_ = nullptr;
    QWidget* changelog_ = nullptr;
    QList<UpdateChanges> changes_;
    QWidget* releaseCard_ = nullptr;
    QLabel* notes_ = nullptr;
    QWidget* actionRow_ = nullptr;
    CapsuleButton* action_ = nullptr;
    QLabel* lastChecked_ = nullptr;
    CapsuleButton* checkNow_ = nullptr;
    Spinner* spinner_ = nullptr;
};
