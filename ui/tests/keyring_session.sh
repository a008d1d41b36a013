#!/bin/sh
# Runs a test program on a private session bus with its own keyring daemon,
# unlocked with a throwaway password and keeping its files in a temporary
# folder: the user's bus and keyring are never reached. QBL_TEST_KEYRING=1
# tells the program the daemon started; without it the keyring tests skip.
set -u
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run" "$tmp/data" "$tmp/config" "$tmp/cache"
export XDG_RUNTIME_DIR="$tmp/run" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
unset DBUS_SESSION_BUS_ADDRESS QBL_TEST_KEYRING
if command -v dbus-run-session >/dev/null 2>&1 && command -v gnome-keyring-daemon >/dev/null 2>&1; then
  dbus-run-session -- sh -c '
    if printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; then
      export QBL_TEST_KEYRING=1
    fi
    exec "$@"' sh "$@"
else
  "$@"
fi
