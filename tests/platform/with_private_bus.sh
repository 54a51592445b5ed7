#!/bin/sh
# Runs a test program on a private session bus that starts no services, so
# that nothing it asks for reaches the user's desktop. Exits with 77
# (skipped) when dbus-run-session is missing.
set -eu

if ! command -v dbus-run-session >/dev/null 2>&1; then
  echo "Skipped: dbus-run-session is missing; scripts/setup installs it (package dbus)."
  exit 77
fi
export KELVO_PRIVATE_BUS=1
exec dbus-run-session --config-file="$(dirname "$0")/private_bus.conf" -- "$@"
