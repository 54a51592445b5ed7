/*
 * Offers a name for the captioned copy and asks where to save it, then refuses a choice that is
 * the same file as the source or the played video.
 */
#include "editor/captioned_video_file.h"

#include "captions/sidecar_files.h"
#include "media/caption_export_failure.h"
#include "platform/same_file.h"
#include "transcribe/model_ports.h"

#include <QFileInfo>

namespace {

const QString extension = QStringLiteral("mp4");

}  // namespace

QString captionedVideoName(const QString& videoPath)
{
    // Only the last suffix is dropped: "Talk.part1.mov" gives "Talk.part1 captioned.mp4".
    return QFileInfo(videoPath).completeBaseName() + QStringLiteral(" captioned.") + extension;
}

std::optional<QString> chooseCaptionedVideoFile(AppDialogs& dialogs, const QString& sourcePath,
                                                const QString& playedPath)
{
    const std::optional<QString> output = CaptionFile::confirmedSaveURL(
        dialogs.chooseSaveFile(captionedVideoName(sourcePath), QFileInfo(sourcePath).absolutePath(), extension),
        [&dialogs](const CaptionFile::ReplaceQuestion& question) { return dialogs.askReplace(question); });
    // A cancelled panel leaves no path to compare and is returned as it is, without a failure.
    if (output && (sameFile(*output, sourcePath) || sameFile(*output, playedPath)))
        throw CaptionExporter::Failure::overSource();
    return output;
}
