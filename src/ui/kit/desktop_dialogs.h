#pragma once

#include "transcribe/model_ports.h"

class QWidget;

// The models' panels and alerts as the desktop's file dialogs and message
// boxes, shown modally over the given window (none: over no window). Texts
// are shown as plain text, whatever they hold.
class DesktopDialogs : public AppDialogs {
public:
    explicit DesktopDialogs(QWidget* window = nullptr);

    void setWindow(QWidget* window) { window_ = window; }

    std::optional<QString> chooseVideo(const QString& message, const QString& prompt) override;
    bool confirm(const QString& title, const QString& text, const QString& confirmButton) override;
    std::optional<QString> chooseSaveFile(const QString& suggestedName, const std::optional<QString>& folder,
                                          const QString& extension) override;
    bool askReplace(const CaptionFile::ReplaceQuestion& question) override;

private:
    QWidget* window_;
};
