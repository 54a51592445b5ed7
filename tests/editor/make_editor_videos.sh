#!/usr/bin/env bash
# Generates the videos the editor's tests and its video area read, into the build tree.
# Usage: make_editor_videos.sh <output folder>
set -euo pipefail
out=$1
mkdir -p "$out"
# 2 s of 320×240 pictures at 30 fps with AAC sound: exported with captions.
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=320x240:rate=30" -f lavfi -i "sine=frequency=440" -t 2 \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$out/talk.mov"
# 3 s of 160×120 pictures at 24 fps: opened beside caption files.
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=160x120:rate=24" -t 3 \
  -c:v libx264 -pix_fmt yuv420p "$out/clip.mp4"
# Ten seconds of 320×240 pictures at 30 fps, B-frames, a key frame every 2 s:
# played, searched for key frames and made into thumbnails.
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=320x240:rate=30" -t 10 \
  -c:v libx264 -pix_fmt yuv420p -g 60 -keyint_min 60 -sc_threshold 0 -bf 2 "$out/keyframes.mp4"
# 4 s of 1280×720 pictures at 30 fps: the video area draws captions on it.
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=30" -t 4 \
  -c:v libx264 -pix_fmt yuv420p "$out/stage.mp4"
