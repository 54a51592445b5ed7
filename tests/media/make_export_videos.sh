#!/usr/bin/env bash
# Generates the short videos the export tests turn into captioned copies,
# into the build tree. Usage: make_export_videos.sh <output folder>
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"

encode() { ffmpeg -nostdin -v error -y "$@"; }
h264=(-c:v libx264 -pix_fmt yuv420p)
pictures="testsrc2=size=320x240:rate=30"
tone="sine=frequency=440"

# 320×240 at 30 fps with AAC sound, and a copy stored sideways.
encode -f lavfi -i "$pictures" -f lavfi -i "$tone" -t 3 "${h264[@]}" -c:a aac -shortest export-plain.mp4
encode -i export-plain.mp4 -c copy -metadata:s:v:0 rotate=90 export-rotated.mp4
# One colour, to find the picture and the captions in a frame.
encode -f lavfi -i "color=c=blue:s=320x240:r=30" -f lavfi -i "$tone" -t 2 "${h264[@]}" -c:a aac -shortest \
  export-blue.mp4
# The same colour in pictures that say they are BT.709, and in full-range ones.
encode -f lavfi -i "color=c=blue:s=320x240:r=30" -t 2 -vf scale=out_color_matrix=bt709,format=yuv420p \
  -c:v libx264 -colorspace bt709 -color_primaries bt709 -color_trc bt709 export-blue-709.mp4
encode -f lavfi -i "color=c=blue:s=320x240:r=30" -t 2 -vf scale=out_range=full,format=yuvj420p -c:v libx264 \
  -color_range pc export-blue-full.mp4
# Sound that starts 2 s into a 4 s video.
encode -f lavfi -i "$pictures" -itsoffset 2 -f lavfi -i "$tone:duration=3" -t 4 "${h264[@]}" -c:a aac \
  export-late-sound.mp4
# Sound from 0 to 2 s beside pictures from 3 s to 5 s.
encode -itsoffset 3 -f lavfi -i "$pictures:duration=2" -f lavfi -i "$tone:duration=2" "${h264[@]}" -c:a aac \
  export-sound-before.mkv
encode -f lavfi -i "$pictures" -t 2 "${h264[@]}" export-silent.mp4
# Sound an MP4 file doesn't carry as it is.
encode -f lavfi -i "$pictures" -f lavfi -i "$tone" -t 2 "${h264[@]}" -c:a pcm_s16le -shortest export-pcm.mov
# Rates a whole number of frames per second only approaches.
for rate in 24000/1001 30000/1001 60000/1001; do
  encode -f lavfi -i "testsrc2=size=320x240:rate=$rate" -t 1 "${h264[@]}" "export-rate-${rate%/*}.mp4"
done
# Matroska stores times to the millisecond: most pictures are stamped a
# fraction of a millisecond off their frame's moment.
encode -f lavfi -i "$pictures" -t 1 "${h264[@]}" export-millisecond.mkv
# Odd sides, which 4:2:0 pictures can't have.
encode -f lavfi -i "$pictures" -t 1 -vf scale=321:241,format=yuv444p -c:v libx264 export-odd.mp4
# Two transport streams of different sizes, each with its sound (MPEG audio,
# which the export encodes again), joined end to end: the second one's times
# start again at the joint.
for size in 640x360 480x270; do
  encode -f lavfi -i "testsrc2=size=$size:rate=30" -f lavfi -i "$tone" -t 1 "${h264[@]}" -c:a mp2 -shortest \
    "joined-$size.ts"
done
cat joined-640x360.ts joined-480x270.ts > export-joined.ts
# Long enough to be stopped half-way.
encode -f lavfi -i "$pictures" -t 20 "${h264[@]}" -preset ultrafast export-long.mp4
