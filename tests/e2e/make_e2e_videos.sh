#!/usr/bin/env bash
# Generates the videos the end-to-end tests transcribe, into the build tree.
# Usage: make_e2e_videos.sh <output folder>
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"

# A hand (a light square) over a still background that sweeps to and fro
# for 1.5 s and then rests for 1 s, again and again: signing, then a pause
# long enough to end a sentence.
signing() {
  local seconds=$1 file=$2
  ffmpeg -nostdin -v error -y \
    -f lavfi -i "color=c=0x1e2832:s=640x360:r=30:d=$seconds" \
    -f lavfi -i "color=c=0xe6c8b4:s=60x60:r=30:d=$seconds" \
    -filter_complex "[0][1]overlay=x='290+100*sin(13*t)*lt(mod(t\,2.5)\,1.5)':y=100:shortest=1" \
    -c:v libx264 -pix_fmt yuv420p -g 30 "$file"
}

signing 5 signing.mp4
signing 10 long.mp4
