#!/usr/bin/env bash
# Generates the small videos the media tests read, into the build tree.
# Usage: make_test_videos.sh <output folder> <display matrix tool>
set -euo pipefail
out=$1
matrix_tool=$2
mkdir -p "$out"
cd "$out"

encode() { ffmpeg -nostdin -v error -y "$@"; }
h264=(-c:v libx264 -pix_fmt yuv420p)

# Pictures with sound: key frames every second, no reordering.
encode -f lavfi -i "testsrc2=size=320x240:rate=25" -f lavfi -i "sine=frequency=440" -t 6 \
  "${h264[@]}" -g 25 -bf 0 -c:a aac -shortest -movflags +faststart plain.mp4
# A fixed group of pictures with B-frames: key frames shown at 0, 1, 2, … s,
# stored with decode times two pictures earlier.
encode -f lavfi -i "testsrc2=size=320x240:rate=25" -t 6 \
  "${h264[@]}" -g 25 -keyint_min 25 -sc_threshold 0 -bf 3 -x264-params open_gop=0 bframes.mp4
# Red in the stored top-left quarter, blue elsewhere, to see how pictures turn.
encode -f lavfi -i "color=c=blue:s=320x240:r=25,drawbox=x=0:y=0:w=160:h=120:color=red:t=fill" -t 2 \
  "${h264[@]}" corner.mp4
encode -i corner.mp4 -c copy -metadata:s:v:0 rotate=90 rotated.mp4
"$matrix_tool" corner.mp4 mirrored.mp4 -1 0 0 1
# Sound only, and sound with cover art.
encode -f lavfi -i "sine=frequency=440" -t 3 -c:a aac audio.m4a
encode -f lavfi -i "sine=frequency=440" -f lavfi -i "color=c=green:s=64x64" -t 3 \
  -map 0:a -map 1:v -frames:v 1 -c:a aac -c:v mjpeg -disposition:v:0 attached_pic cover.m4a
# Not a video at all: noise bytes from a fixed seed, so that every run reads
# the same bytes (some random bytes happen to look like a media format).
# And a video cut off half-way.
encode -f lavfi -i "anoisesrc=seed=7:sample_rate=16384" -t 1 -ac 1 -f s16le random.mp4
size=$(stat -c %s plain.mp4)
head -c $((size / 2)) plain.mp4 > truncated.mp4
# Ten seconds whose pictures from about 4 s to 7 s are zeroed in the file.
encode -f lavfi -i "testsrc2=size=320x240:rate=25" -t 10 "${h264[@]}" -g 25 -bf 0 -movflags +faststart damaged.mp4
size=$(stat -c %s damaged.mp4)
dd if=/dev/zero of=damaged.mp4 bs=1 seek=$((size * 40 / 100)) count=$((size * 30 / 100)) conv=notrunc status=none
# Twenty seconds whose pictures after the first second are all zeroed.
encode -f lavfi -i "testsrc2=size=320x240:rate=25" -t 20 "${h264[@]}" -g 25 -bf 0 -movflags +faststart dead.mp4
size=$(stat -c %s dead.mp4)
dd if=/dev/zero of=dead.mp4 bs=1 seek=$((size * 8 / 100)) count=$((size * 92 / 100)) conv=notrunc status=none
# MPEG-TS has no key-frame index: thirty seconds with key frames every 2 s
# and every 10 s.
for gap in 2 10; do
  encode -f lavfi -i "testsrc2=size=160x120:rate=25" -t 30 "${h264[@]}" -g $((gap * 25)) -keyint_min $((gap * 25)) \
    -sc_threshold 0 -f mpegts "keyframes-${gap}s.ts"
done
# A raw H.264 stream: no container states its length.
encode -f lavfi -i "testsrc2=size=160x120:rate=25" -t 4 "${h264[@]}" -f h264 raw.h264
