#!/usr/bin/env bash
# bench_capture's copies kept at 20 a second and copy-to-saved latency with none and 100,000
# items, on X11 and then on sway in the same run, so that the two sets of figures compare.
# Usage: bench/capture-x11-and-sway.sh [build folder, default build/release]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
echo "== X11 (Xvfb, openbox)"
bash "$root/tests/e2e/with-x.sh" "$build/bench/bench_capture" short
echo "== Wayland (headless sway)"
bash "$root/tests/e2e/with-sway.sh" "$build/bench/bench_capture" short
