#pragma once

#include "captions/imported_cue.h"
#include "platform/file_stamp.h"
#include "platform/raw_enum.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Caption files on disk: reading SubRip (.srt) and Advanced SubStation Alpha
// (.ass, .ssa) files into cues. Files are named by local paths.
namespace CaptionFile {

// The kinds of caption file the editor opens and saves, in the order its
// menus list them.
enum class Format { srt, ass, txt };
inline constexpr std::array<RawCase<Format>, 3> formats{{
    {Format::srt, u"srt"},
    {Format::ass, u"ass"},
    {Format::txt, u"txt"},
}};

// Why a caption file could not be opened, in one sentence for the user.
class Failure : public std::exception {
public:
    explicit Failure(QString description)
        : description_(std::move(description))
        , utf8_(description_.toStdString())
    {
    }

    static Failure cannotRead() { return Failure(QStringLiteral("The file can't be read.")); }
    static Failure wrongKind() { return Failure(QStringLiteral("Open an .srt or .ass file.")); }

    const QString& description() const { return description_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString description_;
    std::string utf8_;
};

// What reading a caption file left out that a save over it can't write back.
struct ScriptLosses {
    int comments = 0;        // Comment lines among the events
    int unreadLines = 0;     // Dialogue lines that can't be read, drawings among them
    int tooShort = 0;        // events too short to be seen, zero-length ones among them
    int styledCaptions = 0;  // captions whose styling tags were left out
    QStringList droppedColumns;  // event columns with values the editor doesn't keep

    bool any() const
    {
        return comments > 0 || unreadLines > 0 || tooShort > 0 || styledCaptions > 0 || !droppedColumns.isEmpty();
    }
    friend bool operator==(const ScriptLosses&, const ScriptLosses&) = default;
};

struct Loaded {
    std::vector<Captions::ImportedCue> cues;  // in file order
    std::optional<QString> assHeader;         // .ass and .ssa only
    // The whole file decoded (see decoded_text.h), byte-order mark and line
    // endings as they were: the word-timing sidecar's key.
    QString text;
    // The encoding the file was read in when it was not UTF-8.
    std::optional<QString> encoding;
    ScriptLosses losses;
    // The file as it was when read; none for contents read from elsewhere.
    std::optional<FileStamp> stamp;
};

// Reads the whole file and its cues by the extension, in any letter case:
// .srt, .ass or .ssa. Throws Failure when the file can't be read (checked
// first) or has another extension. Bad cues are skipped, never an error.
Loaded load(const QString& path);

// Whether a file with something in it gave no cue that becomes a caption.
// Such a file was not understood (another encoding, or not a caption file at
// all) and must not be taken for an empty one, which a save would write back
// empty. A script whose events section holds no event is truly empty.
bool readsAsEmpty(const Loaded& loaded);

// The same for a file's contents, `extension` without its dot.
Loaded fromData(const QByteArray& data, QStringView extension);

// The cues of a text whose lines end in line feeds alone, without byte-order
// marks.
std::vector<Captions::ImportedCue> readSRT(QStringView text, ScriptLosses* losses = nullptr);
std::pair<std::vector<Captions::ImportedCue>, QString> readASS(QStringView text, ScriptLosses* losses = nullptr);

// Seconds from "s", "m:s" or "h:m:s": each piece a decimal number with an
// optional fraction ("," or ".") and no minus sign in front, not even on a
// zero ("-00"), surrounding spaces and tabs ignored. Nothing for any other text, and for a time beyond longestTime
// (platform/time_texts.h).
std::optional<double> parseTime(QStringView text);

}  // namespace CaptionFile
