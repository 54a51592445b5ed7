#!/usr/bin/env bash
# Generates the video the editor's playback tests read, into the build tree.
# Usage: make_playback_videos.sh <output folder>
set -euo pipefail
out=$1
mkdir -p "$out"
# Ten seconds of 320×240 pictures at 30 fps, B-frames, a key frame every 2 s.
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=320x240:rate=30" -t 10 \
  -c:v libx264 -pix_fmt yuv420p -g 60 -keyint_min 60 -sc_threshold 0 -bf 2 "$out/keyframes.mp4"
