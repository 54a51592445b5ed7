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
# Six seconds whose pictures carry their own number: twelve 16-pixel blocks,
# white for a 1, least bit first. Key frames every second and B-frames, at the
# usual frame rates, one without B-frames, and one of variable frame rate.
numbered="geq=lum='if(mod(floor(N/pow(2\,floor(X/16)))\,2)\,235\,16)':cb=128:cr=128"
numbered_video() {  # rate, key-frame interval, B-frames, output
  ffmpeg -nostdin -v error -y -f lavfi -i "nullsrc=s=192x32:r=$1:d=6,format=yuv420p,$numbered" \
    -c:v libx264 -pix_fmt yuv420p -g "$2" -keyint_min "$2" -sc_threshold 0 -bf "$3" -x264-params b-adapt=0 "$out/$4"
}
numbered_video 24000/1001 24 2 numbered-23.976.mp4
numbered_video 25 25 2 numbered-25.mp4
numbered_video 25 25 0 numbered-25-no-b.mp4
numbered_video 30000/1001 30 2 numbered-29.97.mp4
numbered_video 30 30 2 numbered-30.mp4
numbered_video 60 60 2 numbered-60.mp4
# Pictures 0.045, 0.045 and 0.009 s long in turn.
ffmpeg -nostdin -v error -y -f lavfi \
  -i "nullsrc=s=192x32:r=30:d=6,format=yuv420p,$numbered,settb=1/90000,setpts='(N/30+0.012*mod(N\,3))/TB'" \
  -c:v libx264 -pix_fmt yuv420p -g 30 -keyint_min 30 -sc_threshold 0 -bf 2 -x264-params b-adapt=0 \
  -fps_mode passthrough "$out/numbered-variable.mp4"
# 4 s of one flat colour at 25 fps: captions burned into it stand out alone.
ffmpeg -nostdin -v error -y -f lavfi -i "color=c=0x203050:s=320x240:r=25" -t 4 \
  -c:v libx264 -pix_fmt yuv420p "$out/flat.mp4"
