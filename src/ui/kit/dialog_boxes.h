#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The modal boxes every dialogs interface of the models is made of.
namespace DialogBoxes {

// An alert with the message, an optional informative text and the buttons,
// first to last, the one numbered `defaultButton` the default; the index of
// the chosen one, none when the alert was dismissed. Escape chooses a button
// titled "Cancel".
std::optional<int> choose(QWidget* window, const QString& message, const QString& informative,
                          const QStringList& buttons, int defaultButton = 0);

// The name filters offering the videos and the caption files the program
// opens.
QString videoFilter();
QString captionFilter();
QString videoAndCaptionFilter();

// An open panel for existing files, one or several, starting in the folder
// (none: the last one used), with the title and the confirming button's text
// (empty: the panel's own); the chosen files, none when cancelled.
QStringList openFiles(QWidget* window, const QString& title, const QString& prompt, const QStringList& nameFilters,
                      bool several, const std::optional<QString>& folder);

// A save panel offering the name in the folder (none: the last one used) for
// files with the extension, which is added when the user leaves it out. The
// panel itself asks before an existing file is replaced.
std::optional<QString> saveFile(QWidget* window, const QString& suggestedName, const std::optional<QString>& folder,
                                const QString& extension);

}  // namespace DialogBoxes
