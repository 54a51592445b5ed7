#pragma once

#include "editor/editor_dialogs.h"
#include "ui/kit/desktop_dialogs.h"

// The caption editor's panels and alerts as the desktop's file dialogs and
// message boxes, shown modally over the given window; the ones it shares
// with the transcription model are DesktopDialogs'.
class DesktopEditorDialogs : public EditorDialogs {
public:
    explicit DesktopEditorDialogs(QWidget* window = nullptr);

    void setWindow(QWidget* window);

    std::optional<QString> chooseVideo(const QString& message, const QString& prompt) override;
    bool confirm(const QString& title, const QString& text, const QString& confirmButton) override;
    std::optional<QString> chooseSaveFile(const QString& suggestedName, const std::optional<QString>& folder,
                                          const QString& extension) override;
    bool askReplace(const CaptionFile::ReplaceQuestion& question) override;
    QStringList openFiles(const OpenPanel& panel) override;
    std::optional<int> choose(const Alert& alert) override;

private:
    QWidget* window_;
    DesktopDialogs shared_;
};
