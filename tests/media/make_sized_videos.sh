#!/usr/bin/env bash
# Generates a few pictures in the sizes whose rows swscale's blocks don't
# divide: portrait phone videos, square, odd and tiny ones (odd sides need a
# codec that keeps them). Usage: make_sized_videos.sh <output folder>
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"

encode() { ffmpeg -nostdin -v error -y "$@"; }

for size in 360x640 540x960 480x480 2x2; do
  encode -f lavfi -i "testsrc2=size=${size}:rate=25" -t 0.4 -c:v libx264 -pix_fmt yuv420p "size-${size}.mp4"
done
encode -f lavfi -i "testsrc2=size=640x640:rate=25,scale=353:641" -t 0.4 -c:v libx264 -pix_fmt yuv444p size-353x641.mp4
encode -f lavfi -i "testsrc2=size=64x64:rate=25,scale=3:5" -t 0.4 -c:v ffv1 -pix_fmt yuv420p size-3x5.mkv
