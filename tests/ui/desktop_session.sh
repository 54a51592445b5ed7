# Sourced by the scripts that run the built program on a desktop of its own:
# a scratch home and XDG folders, the stand-in service with the demo account
# (its address in $base) and a virtual X display of the size given
# (`start_desktop_session 1600x1000`). Everything started is ended, and the
# scratch folder removed, when the script exits; add the processes you start
# to `pids`.

start_desktop_session() {
  local screen=$1 picture=$2
  work=$(mktemp -d)
  pids=()
  trap end_desktop_session EXIT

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

  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -1 "$work/display")
}

end_desktop_session() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

# Closes the welcome card and signs in with the demo account by typing, as a
# user would, in the window that has the keyboard.
sign_in_by_keys() {
  sleep 0.5
  xdotool key Return  # the welcome card's Continue
  sleep 1
  xdotool type --delay 40 demo
  xdotool key Return  # on to the password
  xdotool type --delay 40 kelvo-demo
  xdotool key Return  # sign in
}
