#!/usr/bin/env bash
# Starts the built program on a virtual X display against the stand-in
# service, as scripts/run does, and takes a picture of the screen once the
# window is up. Then it closes the welcome card and signs in with the demo
# account by typing on the keyboard, as a user would, waits for the sign
# engine the program starts once signed in, kills the program and checks
# that the engine ends with it.
# Usage: window_on_xvfb.sh <kelvo> <kelvo-service> <picture.png>
set -euo pipefail
program=$1
service=$2
picture=$3

. "$(dirname "$0")/desktop_session.sh"
start_desktop_session 1400x900 "$picture"

KELVO_BASE_URL=$base "$program" &
pids+=($!)
kelvo=$!
# The window is up once X knows a window of that name.
for _ in $(seq 200); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Kelvo'; then break; fi
  kill -0 "$kelvo" || { echo "kelvo ended early"; exit 1; }
  sleep 0.1
done
xwininfo -root -tree | grep -q '"Kelvo' || { echo "no Kelvo window appeared"; exit 1; }
sleep 1
import -window root "$picture"
echo "screenshot: $picture"

# Keys go to the window that has the input focus; without a window manager
# the program's window is given it.
window=$(xdotool search --onlyvisible --name '^Kelvo' | head -1)
[ -n "$window" ] || { echo "no visible Kelvo window"; exit 1; }
xdotool windowfocus "$window"
sign_in_by_keys

engine=""
for _ in $(seq 200); do
  engine=$(pgrep -P "$kelvo" -f SignEngine || true)
  [ -n "$engine" ] && break
  kill -0 "$kelvo" || { echo "kelvo ended before signing in"; exit 1; }
  sleep 0.1
done
signed_in=${picture%.png}-signed-in.png
import -window root "$signed_in"
echo "screenshot: $signed_in"
[ -n "$engine" ] || { echo "no sign engine started: the sign-in did not work"; exit 1; }
echo "signed in; sign engine $engine"

kill -KILL "$kelvo"
for _ in $(seq 50); do
  kill -0 "$engine" 2>/dev/null || { echo "the sign engine ended with the program"; exit 0; }
  sleep 0.1
done
echo "the sign engine $engine outlived the program"
exit 1
