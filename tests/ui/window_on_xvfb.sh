#!/usr/bin/env bash
# Starts the built program on a virtual X display against the stand-in
# service, as scripts/run does, and takes a picture of the screen once the
# window is up.
# Usage: window_on_xvfb.sh <kelvo> <kelvo-service> <picture.png>
set -euo pipefail
program=$1
service=$2
picture=$3

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"/{home,runtime,config,data,cache,state} "$(dirname "$picture")"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
       XDG_CACHE_HOME=$work/cache XDG_STATE_HOME=$work/state
unset DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM

"$service" --account demo:kelvo-demo >"$work/service.out" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/service.out" ] && break; sleep 0.1; done
base=$(head -1 "$work/service.out")
[ -n "$base" ] || { echo "the stand-in service did not start"; exit 1; }

Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$work/display" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")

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
