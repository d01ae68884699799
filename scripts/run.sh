#!/usr/bin/env bash
# Installs what is needed, builds Quorvo and starts it. Without a display it starts under
# Xvfb with openbox; connect a VNC viewer or take screenshots with `import -window root`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh

build="$root/build/release"
# A compiler cache outside the work tree serves every clone on this machine.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvo-ccache}" CCACHE_BASEDIR="$root"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVO_BUILD_TESTS=OFF -DQUORVO_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)" --target quorvo
# Run in place, the program is told where its page helper was built.
export QUORVO_HELPER_DIR="$build/helpers"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/src/app/quorvo" "$@"
fi
echo "No display found: starting Quorvo under Xvfb (display :77) with openbox."
exec bash "$root/tests/e2e/with-x.sh" "$build/src/app/quorvo" "$@"
