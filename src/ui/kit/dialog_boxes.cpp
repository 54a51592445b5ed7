/*
 * Builds message boxes and file panels on the stack, runs each with exec() and turns the outcome
 * into plain values, so callers handle no Qt dialog objects. The filter functions supply text in
 * the "Label (*.a *.b)" form that openFiles() hands to Qt. The combined filter is cut from the
 * other two, so it follows their lists when they change.
 */
#include "ui/kit/dialog_boxes.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace DialogBoxes {

std::optional<int> choose(QWidget* window, const QString& message, const QString& informative,
                          const QStringList& buttons, const int defaultButton)
{
    QMessageBox box(window);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.setInformativeText(informative);
    QList<QPushButton*> pushButtons;
    for (const QString& title : buttons) {
        // The match is exact: a button titled "cancel" gets the accept role and is not made the
        // Escape button here.
        const bool cancel = title == QStringLiteral("Cancel");
        // QMessageBox would read "&" in a button's text as a mnemonic mark.
        QString text = title;
        QPushButton* button = box.addButton(text.replace(u'&', QStringLiteral("&&")),
                                            cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        // Escape then counts as a click on this button, so the caller gets its index rather than
        // an empty optional.
        if (cancel)
            box.setEscapeButton(button);
        pushButtons.append(button);
    }
    // An index out of range, such as 2 with two buttons, sets no default and leaves the choice to
    // QMessageBox.
    if (defaultButton >= 0 && defaultButton < pushButtons.size())
        box.setDefaultButton(pushButtons[defaultButton]);
    box.exec();
    // pushButtons keeps the order of `buttons`, so the index fits the caller's list however the
    // platform arranges the buttons on screen.
    const qsizetype chosen = pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return chosen < 0 ? std::nullopt : std::optional<int>(static_cast<int>(chosen));
}

QString videoFilter()
{
    return QStringLiteral(
        "Videos (*.mp4 *.m4v *.mov *.qt *.avi *.mkv *.webm *.ogv *.mpg *.mpeg *.m2ts *.mts *.ts *.3gp *.wmv *.flv)");
}

QString captionFilter()
{
    return QStringLiteral("Captions (*.srt *.ass *.ssa)");
}

QString videoAndCaptionFilter()
{
    // For the captions, section() leaves "*.srt *.ass *.ssa)" and chopped(1) takes off the
    // bracket. Both filters must therefore have their first "(" right before the patterns and end
    // in ")".
    QString videos = videoFilter().section(u'(', 1).chopped(1);
    QString captions = captionFilter().section(u'(', 1).chopped(1);
    return QStringLiteral("Videos and captions (%1 %2)").arg(videos, captions);
}

QStringList openFiles(QWidget* window, const QString& title, const QString& prompt, const QStringList& nameFilters,
                      bool several, const std::optional<QString>& folder)
{
    QFileDialog dialog(window, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters);
    if (!prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, prompt);
    if (folder)
        dialog.setDirectory(*folder);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

std::optional<QString> saveFile(QWidget* window, const QString& suggestedName, const std::optional<QString>& folder,
                                const QString& extension)
{
    QFileDialog dialog(window);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The extension comes without its dot: "srt" gives the filter "*.srt".
    dialog.setNameFilter(QStringLiteral("*.") + extension);
    dialog.setDefaultSuffix(extension);
    if (folder)
        dialog.setDirectory(*folder);
    // Selected after the folder is set, so that the name is offered there.
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace DialogBoxes
