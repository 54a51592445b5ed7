#pragma once

#include "transcribe/model_ports.h"

// A model's dialogs for benchmarks, which never show one: every question
// answered yes, every panel cancelled.
template <typename Dialogs>
struct DecliningDialogs : Dialogs {
    std::optional<QString> chooseVideo(const QString&, const QString&) override { return std::nullopt; }
    bool confirm(const QString&, const QString&, const QString&) override { return true; }
    std::optional<QString> chooseSaveFile(const QString&, const std::optional<QString>&, const QString&) override
    {
        return std::nullopt;
    }
    bool askReplace(const CaptionFile::ReplaceQuestion&) override { return false; }
};

using NoDialogs = DecliningDialogs<AppDialogs>;
