#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The modal boxes every dialogs interface of the models is made of.
namespace DialogBoxes {

// An alert with the message, an optional informative text and two buttons;
// true when the first was chosen. Escape chooses the second.
bool ask(QWidget* window, const QString& message, const QString& informative, const QString& confirmButton,
         const QString& cancelButton);

// The name filter offering the videos the program opens.
QString videoFilter();

// An open panel for one existing file; nothing when cancelled.
std::optional<QString> openFile(QWidget* window, const QString& title, const QString& prompt,
                                const QStringList& nameFilters);

// A save panel offering the name in the folder (none: the last one used) for
// files with the extension, which is added when the user leaves it out. The
// panel itself asks before an existing file is replaced.
std::optional<QString> saveFile(QWidget* window, const QString& suggestedName, const std::optional<QString>& folder,
                                const QString& extension);

}  // namespace DialogBoxes
