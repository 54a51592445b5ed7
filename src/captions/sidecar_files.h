#pragma once

#include "captions/caption_file.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Small JSON files that remember what caption and video files cannot carry,
// in the application's data folder, each named by a SHA-256 digest so that
// no index is needed. Nothing here reports a failure: a sidecar that cannot
// be read holds nothing, and one that cannot be written is skipped.
namespace CaptionFile {

// A span of media time in seconds, both ends included.
struct SigningSpan {
    double start = 0;
    double end = 0;

    friend bool operator==(const SigningSpan&, const SigningSpan&) = default;
};

// The word-timing sidecar of a caption file's whole text: "Word timing/"
// and the first 16 bytes of the text's digest in hex. Creates the folder.
QString wordTimingURL(const QString& text);

// The signing sidecar of a video, keyed by its file name, size and
// modification time: "Signing/" and the first 12 bytes of the key's digest.
// Creates the folder. Nothing when the video's attributes can't be read.
std::optional<QString> signingURL(const QString& videoPath);

// Replaces the video's signing sidecar with the spans.
void writeSigning(const std::vector<SigningSpan>& spans, const QString& videoPath);

// The spans kept for the video, in the order written; empty when there are
// none or the sidecar is not a list of number lists. Entries that are not
// two numbers with the end not before the start are skipped.
std::vector<SigningSpan> readSigning(const QString& videoPath);

// The question asked before a save replaces a file the user did not name
// exactly, as the alert shows it.
struct ReplaceQuestion {
    QString message;
    QString replaceButton;
    QString cancelButton;
};

// The question before a save replaces the file at the path.
ReplaceQuestion replaceQuestion(const QString& path);

// Shows the question modally; true when the user chose to replace.
using ReplacePrompt = std::function<bool(const ReplaceQuestion&)>;

// The file a save panel's choice means. A name ending in one extension twice
// (in any letter case, "Interview.srt.SRT") stands for the name with one;
// when that file exists the user is asked before it is replaced, and nothing
// comes back when they decline. Any other choice comes back unchanged.
std::optional<QString> confirmedSaveURL(const std::optional<QString>& chosenPath, const ReplacePrompt& askReplace);

}  // namespace CaptionFile
