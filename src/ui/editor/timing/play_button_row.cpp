/*
 * Lays out buttons that each forward a click to one EditorActions call, with a thin divider
 * between the five for playback and the three that adjust or leave the caption. All of it happens
 * in the constructor: the row keeps no pointers to its buttons and disables none of them. The
 * handlers hold the actions by reference, so these must outlive the row.
 */
#include "ui/editor/timing/play_button_row.h"

#include "ui/editor/editor_actions.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/theme.h"

#include <QFrame>
#include <QHBoxLayout>

namespace {

// The keys named in the help texts are tooltip words only; no shortcut is set up here.
CapsuleButton* playButton(const QString& title, const QString& symbol, const QString& help, QWidget* parent)
{
    auto* button = new CapsuleButton(title, parent);
    button->setSymbol(symbol);
    button->setLabelFont(Fonts::rounded(12, QFont::Medium));
    button->setPadding(8);
    button->setToolTip(help);
    return button;
}

}  // namespace

PlayButtonRow::PlayButtonRow(EditorActions& actions, std::function<void()> commitDraft, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Each call appends to the row, so the order of the calls is the order on screen. The lambda
    // captures by reference and is used only within the constructor; the action it is given moves
    // into the connection and lives on there.
    const auto add = [&](const QString& title, const QString& symbol, const QString& help,
                         std::function<void()> action) {
        CapsuleButton* button = playButton(title, symbol, help, this);
        connect(button, &CapsuleButton::clicked, this, std::move(action));
        row->addWidget(button);
    };
    add(QStringLiteral("Before"), QStringLiteral("backward.end.alt"), QStringLiteral("Q: the half second before it"),
        [&actions] { actions.playBefore(); });
    add(QStringLiteral("After"), QStringLiteral("forward.end.alt"), QStringLiteral("W: the half second after it"),
        [&actions] { actions.playAfter(); });
    add(QStringLiteral("Start"), QStringLiteral("arrow.right.to.line.compact"), QStringLiteral("E: its first half second"),
        [&actions] { actions.playFirstHalf(); });
    add(QStringLiteral("End"), QStringLiteral("arrow.left.to.line.compact"), QStringLiteral("D: its last half second"),
        [&actions] { actions.playLastHalf(); });
    add(QStringLiteral("Stop"), QStringLiteral("stop.fill"), QStringLiteral("H"), [&actions] { actions.stop(); });

    auto* divider = new QFrame(this);
    divider->setFixedSize(1, 20);
    divider->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 60);"));
    row->addSpacing(4);
    row->addWidget(divider);
    row->addSpacing(4);

    add(QStringLiteral("Lead-in"), QStringLiteral("chevron.left.2"), QStringLiteral("C: start 0.2 s earlier"),
        [&actions] { actions.startEarlier(); });
    add(QStringLiteral("Lead-out"), QStringLiteral("chevron.right.2"), QStringLiteral("V: end 0.2 s later"),
        [&actions] { actions.endLater(); });
    // commitDraft is captured by copy, because the constructor's parameter is gone by the time of
    // a click.
    add(QStringLiteral("Next"), QStringLiteral("arrow.down.to.line"),
        QStringLiteral("G or Return: the next caption (a new one after the last)"), [&actions, commitDraft] {
            commitDraft();
            actions.newCaption();
        });
    // The stretch takes the spare width, which keeps the buttons together at the left.
    row->addStretch(1);
}
