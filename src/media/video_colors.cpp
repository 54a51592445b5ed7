/*
 * Takes a stream's colour description from its parameters and narrows its matrix in two steps,
 * first to a working matrix, then to swscale's constant for that.
 */
#include "media/video_colors.h"

#include <string_view>

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

VideoColors VideoColors::of(const AVCodecParameters& stream)
{
    const AVPixFmtDescriptor* const format = av_pix_fmt_desc_get(AVPixelFormat(stream.format));
    // Unknown formats, RGB and grey (one component, or two with alpha) keep the BT.709 defaults.
    if (!format || (format->flags & AV_PIX_FMT_FLAG_RGB) || format->nb_components < 3)
        return {};
    // The yuvj formats are full range by definition, so the name outranks the range tag.
    const bool impliesFull = std::string_view(format->name).starts_with("yuvj");
    return {
        .matrix = stream.color_space,
        .range = impliesFull ? AVCOL_RANGE_JPEG : stream.color_range,
        .primaries = stream.color_primaries,
        .transfer = stream.color_trc,
    };
}

AVColorSpace workingMatrix(AVColorSpace tagged)
{
    switch (tagged) {
    case AVCOL_SPC_BT709:
    case AVCOL_SPC_FCC:
    case AVCOL_SPC_SMPTE240M:
        return tagged;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return AVCOL_SPC_BT2020_NCL;
    default:
        return AVCOL_SPC_SMPTE170M;
    }
}

int scaleMatrix(AVColorSpace matrix)
{
    switch (workingMatrix(matrix)) {
    case AVCOL_SPC_BT709:
        return SWS_CS_ITU709;
    case AVCOL_SPC_FCC:
        return SWS_CS_FCC;
    case AVCOL_SPC_SMPTE240M:
        return SWS_CS_SMPTE240M;
    case AVCOL_SPC_BT2020_NCL:
        return SWS_CS_BT2020;
    // Only SMPTE170M, the fallback of workingMatrix(), gets here; swscale's default is the BT.601
    // matrix.
    default:
        return SWS_CS_DEFAULT;
    }
}
