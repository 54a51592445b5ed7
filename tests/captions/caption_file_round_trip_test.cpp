#include "captions/caption_file.h"
#include "captions/caption_style.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const double hold = CaptionStyle().clearAfter;

// The file a document is saved as, the way the editor saves it: .ass with
// the header kept from the file it came from, if any.
QString written(const CaptionFile::Loaded& loaded, CaptionFile::Format format)
{
    const Captions captions = Captions::fromImported(loaded.cues).captions;
    if (format == CaptionFile::Format::srt)
        return captions.srtText(false, hold);
    return captions.assText(CaptionStyle(), QStringLiteral("Round trip"), loaded.assHeader, hold, 1920, 1080);
}

// Read, write, read and write again: the second write must be the first.
TEST(CaptionFileRoundTrip, EveryFixtureWritesTheSameTextTwice)
{
    const QFileInfoList fixtures = QDir(QStringLiteral(KELVO_FIXTURES_DIR))
                                       .entryInfoList({"*.srt", "*.ass", "*.ssa"}, QDir::Files, QDir::Name);
    ASSERT_GE(fixtures.size(), 10);
    for (const QFileInfo& fixture : fixtures) {
        const CaptionFile::Loaded original = CaptionFile::load(fixture.filePath());
        for (const CaptionFile::Format format : {CaptionFile::Format::srt, CaptionFile::Format::ass}) {
            const QString extension = rawText(CaptionFile::formats, format);
            const QString first = written(original, format);
            const CaptionFile::Loaded reread = CaptionFile::fromData(first.toUtf8(), extension);
            EXPECT_EQ(written(reread, format), first) << fixture.fileName().toStdString() << " as ."
                                                      << extension.toStdString();
            // Every caption written reads back.
            EXPECT_EQ(reread.cues.size(), Captions::fromImported(original.cues).captions.segments().size())
                << fixture.fileName().toStdString();
        }
    }
}

}  // namespace
