#!/usr/bin/env bash
# Starts the built program under a real window manager (openbox) on a
# virtual X display against the stand-in service, signs in by keys, opens
# Settings with Ctrl+, and checks that the window manager put the Settings
# window over the main window, centred on it, rather than in a corner of the
# screen. Exits with 77 (skipped) when openbox is missing.
# Usage: settings_on_openbox.sh <kelvo> <kelvo-service> <picture.png>
set -euo pipefail
program=$1
service=$2
picture=$3

if ! command -v openbox >/dev/null 2>&1; then
  echo "Skipped: openbox is missing; scripts/setup installs it."
  exit 77
fi

. "$(dirname "$0")/desktop_session.sh"
start_desktop_session 1600x1000 "$picture"

openbox --sm-disable >"$work/openbox.out" 2>&1 &
pids+=($!)
# The window manager is up once it has claimed the screen.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

KELVO_BASE_URL=$base "$program" &
pids+=($!)
kelvo=$!

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Kelvo' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$kelvo" || { echo "kelvo ended early"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no Kelvo window appeared"; exit 1; }
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sign_in_by_keys
for _ in $(seq 200); do
  pgrep -P "$kelvo" -f SignEngine >/dev/null && break
  kill -0 "$kelvo" || { echo "kelvo ended before signing in"; exit 1; }
  sleep 0.1
done
pgrep -P "$kelvo" -f SignEngine >/dev/null || { echo "the sign-in did not work"; exit 1; }
sleep 1

xdotool key ctrl+comma  # File › Settings…
settings=""
for _ in $(seq 100); do
  settings=$(xdotool search --onlyvisible --name '^Settings$' 2>/dev/null | head -1 || true)
  [ -n "$settings" ] && break
  sleep 0.1
done
[ -n "$settings" ] || { echo "no Settings window appeared"; exit 1; }

# Centre of a window on the screen, from xdotool's geometry.
centre() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}
# Title bars and frames move the centres a little; a corner of the screen is
# hundreds of pixels off. A loaded machine can take a while to place and size
# the new window, so its place is read until it settles.
centred=no
for _ in $(seq 100); do
  read -r mx my < <(centre "$window")
  read -r sx sy < <(centre "$settings")
  dx=$((sx - mx)); dy=$((sy - my))
  if [ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ]; then centred=yes; break; fi
  sleep 0.1
done
import -window root "$picture"
echo "screenshot: $picture"
echo "main window centred at $mx,$my; Settings at $sx,$sy"
if [ $centred = no ]; then
  echo "the Settings window is not centred over the main window"
  exit 1
fi
transient=$(xprop -id "$settings" WM_TRANSIENT_FOR 2>/dev/null || true)
echo "$transient"
case $transient in
  *"window id"*) ;;
  *) echo "the Settings window is not a transient of the main window"; exit 1 ;;
esac
echo "Settings opens centred over the main window"
