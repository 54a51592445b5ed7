#pragma once

#include "transcribe/model_ports.h"

#include <QString>
#include <QStringList>

#include <optional>

// The panels and alerts of the caption editor, shown modally, on top of the
// ones it shares with the transcription model. The window gives the real
// ones; tests script the answers.
class EditorDialogs : public AppDialogs {
public:
    // An open panel.
    struct OpenPanel {
        enum class Kinds { videosAndCaptions, videos, captions };
        Kinds kinds = Kinds::videosAndCaptions;
        bool several = false;
        QString message;                // empty: none
        QString prompt;                 // the confirming button; empty: the panel's own
        std::optional<QString> folder;  // where it starts; none: the panel's own choice
    };

    // An alert whose buttons are listed first to last.
    struct Alert {
        QString message;
        QString informative;
        QStringList buttons;
        int defaultButton = 0;  // the button Return chooses
    };

    // The chosen files in the order the panel gives them; empty when cancelled.
    virtual QStringList openFiles(const OpenPanel& panel) = 0;
    // The index of the chosen button; none when the alert was dismissed.
    virtual std::optional<int> choose(const Alert& alert) = 0;
};
