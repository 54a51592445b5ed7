#pragma once

#include "editor/editor_dialogs.h"

#include <QStringList>

// The caption editor's panels as the window's tests see them: every open
// and save panel is noted and cancelled, unless a save panel is given a file.
struct EditorPanels final : EditorDialogs {
    QStringList shown;  // "open" or the extension of a save panel, in order
    std::optional<QString> saveFile;  // what every save panel chooses

    std::optional<QString> chooseVideo(const QString&, const QString&) override { return std::nullopt; }
    bool confirm(const QString&, const QString&, const QString&) override { return true; }
    std::optional<QString> chooseSaveFile(const QString&, const std::optional<QString>&,
                                          const QString& extension) override
    {
        shown << extension;
        return saveFile;
    }
    bool askReplace(const CaptionFile::ReplaceQuestion&) override { return false; }
    QStringList openFiles(const OpenPanel&) override
    {
        shown << QStringLiteral("open");
        return {};
    }
    std::optional<int> choose(const Alert&) override { return std::nullopt; }
};
