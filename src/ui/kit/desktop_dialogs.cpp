/*
 * Answers each of the models' questions with one call of DialogBoxes, using window_ as the parent.
 * The box runs its own event loop until the user has answered, so the result is simply the return
 * value. A cancelled panel comes back as an empty optional or list, and a yes-or-no question
 * counts as yes only for the button at index 0.
 */
#include "ui/kit/desktop_dialogs.h"

#include "ui/kit/dialog_boxes.h"

DesktopDialogs::DesktopDialogs(QWidget* window)
    : window_(window)
{
}

std::optional<QString> DesktopDialogs::chooseVideo(const QString& message, const QString& prompt)
{
    const QStringList chosen = DialogBoxes::openFiles(window_, message, prompt, {DialogBoxes::videoFilter()}, false,
                                                      std::nullopt);
    return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen.first());
}

bool DesktopDialogs::confirm(const QString& title, const QString& text, const QString& confirmButton)
{
    // A dismissed alert gives no index, and an empty optional does not equal 0, so it counts as a
    // refusal just as Cancel at index 1 does.
    return DialogBoxes::choose(window_, title, text, {confirmButton, QStringLiteral("Cancel")}) == 0;
}

std::optional<QString> DesktopDialogs::chooseSaveFile(const QString& suggestedName,
                                                      const std::optional<QString>& folder, const QString& extension)
{
    return DialogBoxes::saveFile(window_, suggestedName, folder, extension);
}

bool DesktopDialogs::askReplace(const CaptionFile::ReplaceQuestion& question)
{
    return DialogBoxes::choose(window_, question.message, {}, {question.replaceButton, question.cancelButton}) == 0;
}

QStringList DesktopDialogs::openFiles(const OpenPanel& panel)
{
    using Kinds = OpenPanel::Kinds;
    // Kinds other than videos alone or captions alone get the combined filter.
    const QString filter = panel.kinds == Kinds::videos     ? DialogBoxes::videoFilter()
                         : panel.kinds == Kinds::captions ? DialogBoxes::captionFilter()
                                                          : DialogBoxes::videoAndCaptionFilter();
    return DialogBoxes::openFiles(window_, panel.message, panel.prompt, {filter}, panel.several, panel.folder);
}

std::optional<int> DesktopDialogs::choose(const Alert& alert)
{
    return DialogBoxes::choose(window_, alert.message, alert.informative, alert.buttons, alert.defaultButton);
}
