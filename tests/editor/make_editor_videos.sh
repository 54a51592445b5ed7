#!/usr/bin/env bash
# Generates the video the editor's export test makes a captioned copy of,
# into the build tree. Usage: make_editor_videos.sh <output folder>
set -euo pipefail
out=$1
mkdir -p "$out"
# 2 s of 320×240 pictures at 30 fps with AAC sound.
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=320x240:rate=30" -f lavfi -i "sine=frequency=440" -t 2 \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$out/talk.mov"
