#!/usr/bin/env bash
# Generates the video the video area's tests show, into the build tree.
# Usage: make_video_area_video.sh <output folder>
set -euo pipefail
out=$1
mkdir -p "$out"
# 4 s of 1280×720 pictures at 30 fps: a picture to draw captions on.
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=30" -t 4 \
  -c:v libx264 -pix_fmt yuv420p "$out/stage.mp4"
