#!/bin/sh
# Runs a test program on a session bus of its own, in a fresh home folder, so that no test ever
# reaches the desktop's real secret store.
#   with_private_bus.sh store   PROGRAM [ARGS...]  - a Secret Service (gnome-keyring) on the bus,
#                                                    its login keyring new and unlocked
#   with_private_bus.sh nostore PROGRAM [ARGS...]  - the bus without any Secret Service
# The bus starts no service on request (its configuration names no service folders), so the only
# store on it is the one started here.
set -eu
mode=$1
shift

# The inner run (on the bus) starts the store when asked, waits until it owns its name and runs
# the program; the outer run makes the folder, starts the bus and removes the folder again.
if [ -n "${VIRELO_PRIVATE_BUS_DIR:-}" ]; then
  dir=$VIRELO_PRIVATE_BUS_DIR
  keyring_pid=""
  trap 'if [ -n "$keyring_pid" ]; then kill "$keyring_pid" 2>/dev/null || true; fi' EXIT INT TERM
  if [ "$mode" = store ]; then
    printf '%s' "throwaway-test-keyring" |
      gnome-keyring-daemon --foreground --unlock --components=secrets >"$dir/keyring.log" 2>&1 &
    keyring_pid=$!
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
      tries=$((tries + 1))
      if [ "$tries" -gt 100 ]; then
        echo "with_private_bus.sh: gnome-keyring-daemon did not come up:" >&2
        cat "$dir/keyring.log" >&2
        exit 1
      fi
      sleep 0.1
    done
  fi
  status=0
  VIRELO_PRIVATE_SECRET_SERVICE=$mode "$@" || status=$?
  exit "$status"
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT INT TERM

export HOME="$dir/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$dir/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

VIRELO_PRIVATE_BUS_DIR=$dir dbus-run-session --config-file="$dir/bus.conf" -- "$0" "$mode" "$@"
