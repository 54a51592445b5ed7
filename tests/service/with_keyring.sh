#!/bin/sh
# Runs a test program on a private session bus, so that a test of the token
# store never sees the user's keyring; the program starts a keyring daemon of
# its own there. Exits with 77 (skipped) when the programs for that are
# missing.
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
# Tells the program that the bus is private and that it may run the daemon.
export KELVO_PRIVATE_KEYRING=1

status=0
dbus-run-session --config-file="$(dirname "$0")/private_session_bus.conf" -- "$@" || status=$?
exit $status
