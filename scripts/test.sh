#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test: the logic tests offscreen, then the end-to-end tests against the real
# program under Xvfb with openbox, then those in a headless sway session (Wayland).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh

build="${QUORVO_TEST_BUILD:-$root/build/test}"
# A compiler cache outside the work tree serves every clone on this machine.
# Without the working folder in the hash, a clone in another folder hits the same entries.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvo-ccache}" CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVO_SANITIZE=ON -DQUORVO_BUILD_BENCH=ON -DQUORVO_WERROR=ON
cmake --build "$build" --parallel "$(nproc)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

echo "== logic tests (offscreen)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" -LE '^(e2e|wayland)$' --output-on-failure --timeout 300 -j "$(nproc)"

echo "== fuzzing the repository packet reader (clang, libFuzzer, 60 s)"
bash "$root/scripts/fuzz.sh" 60

echo "== end-to-end tests (Xvfb + openbox)"
bash "$root/tests/e2e/with-x.sh" ctest --test-dir "$build" -L '^e2e$' --output-on-failure --timeout 300

echo "== end-to-end tests (headless sway, no X server)"
# sway and the tests run as an ordinary user when this runs as root: ctest keeps its log in
# the build tree, which that user may write to.
mkdir -p "$build/Testing/Temporary"
chmod -R a+rwX "$build/Testing"
bash "$root/tests/e2e/with-sway.sh" ctest --test-dir "$build" -L '^wayland$' --output-on-failure --timeout 300
