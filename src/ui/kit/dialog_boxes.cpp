#include "ui/kit/dialog_boxes.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace DialogBoxes {

bool ask(QWidget* window, const QString& message, const QString& informative, const QString& confirmButton,
         const QString& cancelButton)
{
    QMessageBox box(window);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.setInformativeText(informative);
    // QMessageBox would read "&" in a button's text as a mnemonic mark.
    QString confirmText = confirmButton;
    QString cancelText = cancelButton;
    QPushButton* confirm = box.addButton(confirmText.replace(u'&', QStringLiteral("&&")), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(cancelText.replace(u'&', QStringLiteral("&&")), QMessageBox::RejectRole);
    box.setDefaultButton(confirm);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == confirm;
}

QString videoFilter()
{
    return QStringLiteral(
        "Videos (*.mp4 *.m4v *.mov *.qt *.avi *.mkv *.webm *.mpg *.mpeg *.m2ts *.mts *.ts *.3gp *.wmv *.flv)");
}

std::optional<QString> openFile(QWidget* window, const QString& title, const QString& prompt,
                                const QStringList& nameFilters)
{
    QFileDialog dialog(window, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> saveFile(QWidget* window, const QString& suggestedName, const std::optional<QString>& folder,
                                const QString& extension)
{
    QFileDialog dialog(window);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("*.") + extension);
    dialog.setDefaultSuffix(extension);
    if (folder)
        dialog.setDirectory(*folder);
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace DialogBoxes
