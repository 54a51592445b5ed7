#!/bin/sh
# Runs a test program on a private session bus with an unlocked keyring of
# its own, so that a test of the token store never sees the user's keyring.
# Exits with 77 (skipped) when the programs for that are missing.
set -eu

for program in dbus-run-session gnome-keyring-daemon; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "Skipped: $program is missing; scripts/setup installs it (packages dbus and gnome-keyring)."
    exit 77
  fi
done

home=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-keyring-XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime"
# QtKeychain picks KWallet on a KDE desktop; here it must use the Secret Service.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION
# The test waits for the daemon to take its name on the bus before using it.
export KELVO_PRIVATE_KEYRING=1

dbus-run-session -- sh -c '
  printf "%s" kelvo-test-keyring | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  daemon=$!
  status=0
  "$@" || status=$?
  kill "$daemon" 2>/dev/null || true
  wait "$daemon" 2>/dev/null || true
  exit $status' sh "$@"
