#!/usr/bin/env bash
# Generates the clip the editor's opening tests open, into the build tree.
# Usage: make_open_videos.sh <output folder>
set -euo pipefail
out=$1
mkdir -p "$out"
# 3 s of 160×120 pictures at 24 fps.
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=160x120:rate=24" -t 3 \
  -c:v libx264 -pix_fmt yuv420p "$out/clip.mp4"
