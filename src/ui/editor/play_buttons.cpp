/*
 * Builds the row in the constructor and connects each button straight to the editor, so the widget
 * holds no state of its own. Buttons made through the local add() act on the line selected at the
 * moment of the click and do nothing without one; Stop and Next are connected separately because
 * their handlers take no line. The handlers keep references to the editor and the style store,
 * which must outlive the row.
 */
#include "ui/editor/play_buttons.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/theme.h"

#include <QFrame>
#include <QHBoxLayout>

#include <algorithm>

namespace {

// The stretch played around a caption's edges, and a nudge.
constexpr double edge = 0.5;
constexpr double nudge = 0.2;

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

PlayButtons::PlayButtons(EditorModel& editor, StyleStore& styles, std::function<void()> commitDraft, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // This helper lives only during construction, so the click handler copies the action and
    // refers to the editor directly.
    const auto add = [&](const QString& title, const QString& symbol, const QString& help,
                         std::function<void(const Captions::Line&)> action) {
        CapsuleButton* button = playButton(title, symbol, help, this);
        connect(button, &CapsuleButton::clicked, this, [&editor, action] {
            if (const std::optional<Captions::Line> line = editor.selectedLine())
                action(*line);
        });
        row->addWidget(button);
    };
    // Cut off at time zero: for a caption starting at 0.3 this plays 0 to 0.3.
    add(QStringLiteral("Before"), QStringLiteral("backward.end.alt"), QStringLiteral("Q: the half second before it"),
        [&editor](const Captions::Line& line) { editor.play(std::max(0.0, line.start - edge), line.start, 1); });
    add(QStringLiteral("After"), QStringLiteral("forward.end.alt"), QStringLiteral("W: the half second after it"),
        [&editor](const Captions::Line& line) {
            // Stops at the video's end when less than half a second is left after the caption.
            editor.play(line.end, std::min(line.end + edge, editor.duration()), 1);
        });
    // Stays within the caption: one from 2.0 to 2.3 plays up to 2.3, not 2.5. The End button is
    // bounded by the caption's start in the same way.
    add(QStringLiteral("Start"), QStringLiteral("arrow.right.to.line.compact"), QStringLiteral("E: its first half second"),
        [&editor](const Captions::Line& line) { editor.play(line.start, std::min(line.start + edge, line.end), 1); });
    add(QStringLiteral("End"), QStringLiteral("arrow.left.to.line.compact"), QStringLiteral("D: its last half second"),
        [&editor](const Captions::Line& line) { editor.play(std::max(line.start, line.end - edge), line.end, 1); });
    CapsuleButton* stop = playButton(QStringLiteral("Stop"), QStringLiteral("stop.fill"), QStringLiteral("H"), this);
    connect(stop, &CapsuleButton::clicked, this, [&editor] { editor.stop(); });
    row->addWidget(stop);

    auto* divider = new QFrame(this);
    divider->setFixedSize(1, 20);
    divider->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 60);"));
    row->addSpacing(4);
    row->addWidget(divider);
    row->addSpacing(4);

    add(QStringLiteral("Lead-in"), QStringLiteral("chevron.left.2"), QStringLiteral("C: start 0.2 s earlier"),
        [&editor, &styles](const Captions::Line& line) {
            // Read at the click, not at construction, so the edit uses the style in force then.
            const double hold = styles.style().clearAfter;
            editor.editSelected(
                QStringLiteral("Change Start"),
                [start = line.start - nudge, hold](Captions& document, const Segment& caption) {
                    EditorModel::changeStartEdit(document, caption, start, hold);
                },
                line);
        });
    // Counts from the end the line has at the click: an end of 4.0 asks for 4.2.
    add(QStringLiteral("Lead-out"), QStringLiteral("chevron.right.2"), QStringLiteral("V: end 0.2 s later"),
        [&editor](const Captions::Line& line) { editor.setEnd(line.end + nudge); });
    CapsuleButton* next = playButton(QStringLiteral("Next"), QStringLiteral("arrow.down.to.line"),
                                     QStringLiteral("G or Return: the next caption (a new one after the last)"), this);
    connect(next, &CapsuleButton::clicked, this, [&editor, commitDraft] {
        // The typed text must be committed first, while its caption is still the selected one;
        // newCaption() may move on to another.
        commitDraft();
        editor.newCaption();
    });
    row->addWidget(next);
    row->addStretch(1);
}
