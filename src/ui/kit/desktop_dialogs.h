#pragma once

#include "editor/editor_dialogs.h"

class QWidget;

// The models' panels and alerts (the transcription model's and the
// editor's) as the desktop's file dialogs and message boxes, shown modally
// over the given window (none: over no window). Texts are shown as plain
// text, whatever they hold.
class DesktopDialogs : public EditorDialogs {
public:
    explicit DesktopDialogs(QWidget* window = nullptr);

    void setWindow(QWidget* window) { window_ = window; }

    std::optional<QString> chooseVideo(const QString& message, const QString& prompt) override;
    bool confirm(const QString& title, const QString& text, const QString& confirmButton) override;
    std::optional<QString> chooseSaveFile(const QString& suggestedName, const std::optional<QString>& folder,
                                          const QString& extension) override;
    bool askReplace(const CaptionFile::ReplaceQuestion& question) override;
    QStringList openFiles(const OpenPanel& panel) override;
    std::optional<int> choose(const Alert& alert) override;

private:
    QWidget* window_;
};
