/*
 * Builds the Account tab from the descriptions accountRows returns, and builds it anew whenever
 * the account's state, limit or used minutes change. No row is updated in place: rebuild empties
 * the form, adds one section, turns each description into a widget and ends with the mail link.
 * Clicks leave in two ways: signing out goes straight to the model, while the password change is
 * emitted as a signal.
 */
#include "ui/settings/account_settings.h"

#include "platform/system_info.h"
#include "service/account.h"
#include "transcribe/app_model.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/settings/account_rows.h"

#include <QHBoxLayout>
#include <QLabel>

AccountSettings::AccountSettings(AppModel& model, Account& account, QWidget* parent)
    : SettingsForm(parent)
    , model_(model)
    , account_(account)
{
    auto& pump = ReactionPump::shared();
    pump.attach(&account_, &Account::stateChanged, this, [this] { rebuild(); });
    pump.attach(&account_, &Account::minutesLimitChanged, this, [this] { rebuild(); });
    pump.attach(&account_, &Account::minutesUsedChanged, this, [this] { rebuild(); });
    rebuild();
}

QString AccountSettings::supportAddress()
{
    // The macro has to be a string literal, as QStringLiteral builds its data at compile time and
    // takes no variable.
    return QStringLiteral(KELVO_SUPPORT_EMAIL);
}

void AccountSettings::rebuild()
{
    // The old rows are hidden now and deleted later, so a rebuild set off by one of the tab's own
    // buttons does not destroy that button during its click.
    clear();
    QWidget* section = addSection();
    for (const AccountRow& row :
         accountRows(account_.state(), account_.minutesLimit(), account_.minutesUsed(), deviceName())) {
        switch (row.kind) {
        case AccountRow::Kind::labelled: addLabelledRow(section, row.text, row.value); break;
        case AccountRow::Kind::text: {
            // Plain text: a blocked account's message is shown as the service sent it.
            QLabel* text = textLabel(row.text, Fonts::rounded(Theme::bodySize), Theme::primaryText, section);
            text->setWordWrap(true);
            addRow(section, text);
            break;
        }
        case AccountRow::Kind::note: addRow(section, note(row.text, section)); break;
        case AccountRow::Kind::buttons: addRow(section, buttonRow(row.buttons, section)); break;
        }
    }

    // Escaped because the address goes into HTML twice, as the link's target and as its text. The
    // two-argument arg() fills both placeholders in one pass, so a percent sign in the address is
    // not taken for another one.
    const QString address = supportAddress().toHtmlEscaped();
    auto* questions = new QLabel(QStringLiteral("Questions about your account: <a href=\"mailto:%1\" "
                                                "style=\"color:%2\">%1</a>")
                                     .arg(address, Theme::accent.name()),
                                 this);
    questions->setTextFormat(Qt::RichText);
    // Qt opens the mailto link through the desktop; without this the label would only emit
    // linkActivated.
    questions->setOpenExternalLinks(true);
    questions->setFont(Fonts::rounded(Theme::bodySize));
    QPalette palette = questions->palette();
    palette.setColor(QPalette::WindowText, Theme::secondaryText);
    questions->setPalette(palette);
    questions->setWordWrap(true);
    addRow(section, questions);
}

QWidget* AccountSettings::buttonRow(const QStringList& labels, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    for (const QString& label : labels) {
        auto* button = new CapsuleButton(label, row);
        // Buttons are told apart by their label alone, and any label but this one signs out. A new
        // button in accountRows therefore needs its own branch here.
        if (label == changePasswordLabel)
            connect(button, &CapsuleButton::clicked, this, [this] { emit changePasswordRequested(); });
        else
            connect(button, &CapsuleButton::clicked, this, [this] { model_.signOut(); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return row;
}
