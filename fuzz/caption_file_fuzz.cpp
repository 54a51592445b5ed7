// Feeds arbitrary bytes to the caption file readers as .srt and as .ass, to
// the time parser and, line by line, to the transcript recorder; the
// sanitizers catch memory and undefined-behaviour faults, and the checks
// below the promises the readers and writers make whatever the input.

#include "captions/caption_file.h"
#include "captions/caption_style.h"
#include "captions/cue.h"
#include "captions/transcript_recorder.h"

#include "platform/time_texts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char* promise)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

bool isTime(double seconds)
{
    return std::isfinite(seconds) && seconds >= 0 && seconds <= longestTime;
}

void checkCues(const std::vector<Captions::ImportedCue>& cues)
{
    for (const Captions::ImportedCue& cue : cues)
        require(isTime(cue.start) && isTime(cue.end) && cue.start <= cue.end, "cue times are times in order");
}

void checkTime(QStringView text)
{
    const std::optional<double> seconds = CaptionFile::parseTime(text);
    if (!seconds)
        return;
    require(isTime(*seconds), "parsed times are finite and in range");
    // Within half a unit of the text's last digit, and a little for times
    // such as 0.615 that lie just below a half.
    const std::optional<double> srt = CaptionFile::parseTime(srtTimeText(*seconds));
    require(srt && std::abs(*srt - *seconds) <= 0.00051, "SubRip time texts read back");
    const std::optional<double> ass = CaptionFile::parseTime(assTimeText(*seconds));
    require(ass && std::abs(*ass - *seconds) <= 0.0051, "SubStation time texts read back");
}

// Every caption written as .ass, after whatever header the file had, reads
// back as a cue.
void checkAssRoundTrip(const CaptionFile::Loaded& loaded)
{
    const Captions captions = Captions::fromImported(loaded.cues).captions;
    const double hold = CaptionStyle().clearAfter;
    const QString written = captions.assText(CaptionStyle(), QStringLiteral("Fuzz"), loaded.assHeader, hold, 1920, 1080);
    const CaptionFile::Loaded reread = CaptionFile::fromData(written.toUtf8(), u"ass");
    require(reread.cues.size() == captions.exportCues(false, hold).size(), "written .ass captions read back");
    (void)captions.srtText(false, hold);
    (void)captions.plainText(hold);
}

void checkRecorder(const QString& text)
{
    TranscriptRecorder recorder;
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        recorder.record(lines[i].toString(), double(i));
    for (const TranscriptRecorder::Cue& cue : recorder.cues(84, double(lines.size()), 1.5, 1.2, 3.0))
        require(std::isfinite(cue.start) && std::isfinite(cue.end) && cue.start <= cue.end, "recorder cues are in order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const CaptionFile::Loaded srt = CaptionFile::fromData(bytes, u"srt");
    checkCues(srt.cues);
    const CaptionFile::Loaded ass = CaptionFile::fromData(bytes, u"ass");
    checkCues(ass.cues);
    checkAssRoundTrip(ass);

    for (const QStringView line : QStringView(ass.text).split(u'\n'))
        checkTime(line);
    if (size <= 4096)
        checkRecorder(ass.text);
    return 0;
}
