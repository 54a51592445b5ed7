#include "ui/kit/desktop_dialogs.h"

#include "ui/kit/dialog_boxes.h"

DesktopDialogs::DesktopDialogs(QWidget* window)
    : window_(window)
{
}

std::optional<QString> DesktopDialogs::chooseVideo(const QString& message, const QString& prompt)
{
    return DialogBoxes::openFile(window_, message, prompt, {DialogBoxes::videoFilter()});
}

bool DesktopDialogs::confirm(const QString& title, const QString& text, const QString& confirmButton)
{
    return DialogBoxes::ask(window_, title, text, confirmButton, QStringLiteral("Cancel"));
}

std::optional<QString> DesktopDialogs::chooseSaveFile(const QString& suggestedName,
                                                      const std::optional<QString>& folder, const QString& extension)
{
    return DialogBoxes::saveFile(window_, suggestedName, folder, extension);
}

bool DesktopDialogs::askReplace(const CaptionFile::ReplaceQuestion& question)
{
    return DialogBoxes::ask(window_, question.message, {}, question.replaceButton, question.cancelButton);
}
