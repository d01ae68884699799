#!/usr/bin/env bash
# Runs a command in a fresh headless sway session (no X server, no DISPLAY), then stops sway.
# sway refuses to run as root: under root (CI) the session and the command run as the
# ordinary user quorvo-wayland, made once. The command gets WAYLAND_DISPLAY, SWAYSOCK and
# an XDG_RUNTIME_DIR of its own; whatever it reads (the build tree) must be readable by that
# user.
set -uo pipefail
user="${QUORVO_WAYLAND_USER:-quorvo-wayland}"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  if ! id "$user" >/dev/null 2>&1; then
    useradd --create-home --shell /bin/bash "$user" || exit 1
  fi
  as_user=(runuser -u "$user" --)
  # A clone in root's home is out of that user's reach: each folder above the working folder
  # that the user cannot pass through gets search permission for that user alone.
  dir="$PWD"
  while [ "$dir" != / ]; do
    if ! runuser -u "$user" -- test -x "$dir"; then
      setfacl -m "u:$user:x" "$dir" || exit 1
    fi
    dir="$(dirname "$dir")"
  done
else
  user="$(id -un)"
fi
runtime="$(mktemp -d -t quorvo-sway.XXXXXX)"
chmod 700 "$runtime"
chown "$user:" "$runtime"
cat >"$runtime/config" <<'CONFIG'
# A bare session: one output, no bar, no wallpaper program.
output HEADLESS-1 resolution 1600x1000
default_border normal
focus_on_window_activation focus
CONFIG
export XDG_RUNTIME_DIR="$runtime"
export WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
"${as_user[@]}" env HOME="$runtime" sway -c "$runtime/config" >"$runtime/sway.log" 2>&1 &
sway_pid=$!
socket=""
for _ in $(seq 1 100); do
  socket="$(find "$runtime" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -printf '%f\n' | head -1)"
  ipc="$(find "$runtime" -maxdepth 1 -name 'sway-ipc.*.sock' | head -1)"
  [ -n "$socket" ] && [ -n "$ipc" ] && break
  sleep 0.1
done
if [ -z "$socket" ] || [ -z "$ipc" ]; then
  echo "with-sway.sh: sway did not start:" >&2
  cat "$runtime/sway.log" >&2
  kill "$sway_pid" 2>/dev/null
  rm -rf "$runtime"
  exit 1
fi
# As a path: tests/isolated.sh gives each test an XDG_RUNTIME_DIR of its own.
export WAYLAND_DISPLAY="$runtime/$socket" SWAYSOCK="$ipc" QT_QPA_PLATFORM=wayland
"${as_user[@]}" "$@"
status=$?
kill "$sway_pid" 2>/dev/null
wait "$sway_pid" 2>/dev/null
rm -rf "$runtime"
exit $status
