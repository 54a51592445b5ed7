/*
 * Passes the requests shared with the transcription model straight to shared_, while openFiles()
 * and choose() build their own Qt boxes here. This object and shared_ each keep the window, so the
 * two have to be changed together. A box built here lives on the stack for one call, and its
 * answer is read after exec() returns and before the box is gone.
 */
#include "ui/kit/desktop_editor_dialogs.h"

#include "ui/kit/dialog_boxes.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

DesktopEditorDialogs::DesktopEditorDialogs(QWidget* window)
    : window_(window)
    , shared_(window)
{
}

void DesktopEditorDialogs::setWindow(QWidget* window)
{
    window_ = window;
    // Without this the forwarded dialogs would still open over the earlier window.
    shared_.setWindow(window);
}

std::optional<QString> DesktopEditorDialogs::chooseVideo(const QString& message, const QString& prompt)
{
    return shared_.chooseVideo(message, prompt);
}

bool DesktopEditorDialogs::confirm(const QString& title, const QString& text, const QString& confirmButton)
{
    return shared_.confirm(title, text, confirmButton);
}

std::optional<QString> DesktopEditorDialogs::chooseSaveFile(const QString& suggestedName,
                                                            const std::optional<QString>& folder,
                                                            const QString& extension)
{
    return shared_.chooseSaveFile(suggestedName, folder, extension);
}

bool DesktopEditorDialogs::askReplace(const CaptionFile::ReplaceQuestion& question)
{
    return shared_.askReplace(question);
}

QStringList DesktopEditorDialogs::openFiles(const OpenPanel& panel)
{
    const QString captions = QStringLiteral("Captions (*.srt *.ass *.ssa)");
    QStringList filters;
    switch (panel.kinds) {
    case OpenPanel::Kinds::videosAndCaptions:
        // section() takes what follows the first "(" and chopped(1) drops the closing ")", which
        // leaves only the video patterns to share one pair of brackets with the caption ones. The
        // panel starts with the filter listed first, here both kinds together.
        filters << QStringLiteral("Videos and captions (*.srt *.ass *.ssa ")
                       + DialogBoxes::videoFilter().section(u'(', 1).chopped(1) + u')'
                << DialogBoxes::videoFilter() << captions;
        break;
    case OpenPanel::Kinds::videos: filters << DialogBoxes::videoFilter(); break;
    case OpenPanel::Kinds::captions: filters << captions; break;
    }
    QFileDialog dialog(window_, panel.message);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(panel.several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (!panel.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, panel.prompt);
    if (panel.folder)
        dialog.setDirectory(*panel.folder);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

std::optional<int> DesktopEditorDialogs::choose(const Alert& alert)
{
    QMessageBox box(window_);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.message);
    box.setInformativeText(alert.informative);
    QList<QPushButton*> buttons;
    // Taken by value because replace() changes the string in place: "Save & Close" becomes "Save
    // && Close", which the button shows with a single "&".
    for (QString title : alert.buttons)
        buttons << box.addButton(title.replace(u'&', QStringLiteral("&&")), QMessageBox::ActionRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(buttons.first());
    box.exec();
    // indexOf() gives -1 when none of the listed buttons was clicked, which becomes an empty
    // optional below.
    const qsizetype index = buttons.indexOf(static_cast<QPushButton*>(box.clickedButton()));
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}
