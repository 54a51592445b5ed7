/*
 * Fills the media, video, tasks, clock and exporting ports that arrive empty with their real
 * implementations and leaves those already set alone, so a caller can replace one and still get
 * the others.
 */
#include "editor/standard_editor_ports.h"

#include "editor/ffmpeg_editor_video.h"
#include "editor/standard_video_export_ports.h"
#include "transcribe/standard_model_ports.h"

EditorModel::Ports standardEditorPorts(EditorModel::Ports given)
{
    if (!given.media)
        given.media = std::make_shared<FFmpegVideoMedia>();
    if (!given.video)
        given.video = std::make_shared<FFmpegEditorVideo>();
    if (!given.tasks)
        given.tasks = std::make_unique<PooledModelTasks>();
    if (!given.clock)
        given.clock = std::make_shared<SteadyPlaybackClock>();
    if (!given.exporting)
        given.exporting = std::make_unique<StandardVideoExportPorts>();
    return given;
}
