/*
 * Checks how a caption file is recognised and how a video finds its captions, or captions their
 * video, in the same folder. The search cases build real files in a temporary folder, because the
 * result depends on what exists there and how its name is written.
 */
#include "editor/sibling_files.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SiblingFiles, CaptionFilesAreKnownByTheirExtensionInAnyCase)
{
    // Only the last extension counts: "talk.srt.mp4" is no caption file, and neither is "srt",
    // which has no dot.
    const struct {
        const char* path;
        bool caption;
    } cases[] = {
        {"/a/talk.srt", true}, {"/a/talk.SRT", true}, {"/a/talk.Ass", true},   {"/a/talk.ssa", true},
        {"/a/talk.txt", false}, {"/a/talk.srt.mp4", false}, {"/a/srt", false}, {"/a/talk.vtt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isCaptionFile(QString::fromUtf8(c.path)), c.caption) << c.path;
}

TEST(SiblingFiles, FindTheSameBaseNameInTheOrderOfPreference)
{
    enum Kind { video, captions };
    // Names ending in "/" are folders.
    const struct {
        // The base name runs up to the last dot: "talk.en.srt" has the base "talk.en", so it finds
        // "talk.en.mp4" and not "talk.mp4". Names that differ only in case, such as "talk.Mp4" and
        // "talk.mp4", need a file system that keeps them apart.
        std::vector<const char*> files;
        const char* given;
        Kind wanted;
        const char* found;  // nullptr: none
    } cases[] = {
        {{"talk.mp4"}, "talk.srt", video, "talk.mp4"},
        {{"talk.mkv", "talk.mov"}, "talk.srt", video, "talk.mov"},
        {{"talk.MP4"}, "talk.srt", video, "talk.MP4"},
        {{"talk.Mp4", "talk.mp4"}, "talk.srt", video, "talk.mp4"},  // the extension's own case first
        {{"talk.MOV", "talk.mp4"}, "talk.srt", video, "talk.mp4"},  // the order of extensions before case
        {{"Talk.mp4"}, "talk.srt", video, nullptr},                 // the base name must match exactly
        {{"talk.webm.txt", "talk.mp4/"}, "talk.srt", video, nullptr},
        {{"talk.en.mp4", "talk.mp4"}, "talk.en.srt", video, "talk.en.mp4"},
        {{"talk.ass", "talk.SRT"}, "talk.mp4", captions, "talk.SRT"},
        {{"talk.ass", "talk.SRT", "talk.srt"}, "talk.mp4", captions, "talk.srt"},
        {{"talk.Ssa"}, "talk.mp4", captions, "talk.Ssa"},
        {{"talk.ass", "talk.ssa"}, "talk", captions, "talk.ass"},  // a video without an extension
        {{}, "talk.mp4", captions, nullptr},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so files of an earlier one can't be found.
        QTemporaryDir dir;
        const QDir folder(dir.path());
        for (const char* name : c.files) {
            const QString file = QString::fromUtf8(name);
            // A folder called "talk.mp4" has the right name but must not be taken for a video.
            if (file.endsWith(u'/')) {
                folder.mkdir(file.chopped(1));
                continue;
            }
            // Opening for writing creates an empty file, and the temporary QFile closes it at
            // once; the search needs no content.
            QFile(folder.filePath(file)).open(QIODevice::WriteOnly);
        }
        const QString given = folder.filePath(QString::fromUtf8(c.given));
        QFile(given).open(QIODevice::WriteOnly);
        const std::optional<QString> found =
            siblingWithExtensions(given, c.wanted == video ? videoExtensions() : captionExtensions());
        // Full paths are compared, so the name must come back in the case it has on disk.
        const std::optional<QString> expected =
            c.found ? std::optional(folder.filePath(QString::fromUtf8(c.found))) : std::nullopt;
        EXPECT_EQ(found, expected) << c.given << " among " << c.files.size() << " files";
    }
}

}  // namespace
