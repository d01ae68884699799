#!/usr/bin/env bash
# Builds the packet reader's libFuzzer target with clang, in a build folder of its own that
# compiles only what the target links (no user interface), and fuzzes it for the given number
# of seconds (default 60) from the committed seed corpus.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
seconds="${1:-60}"

build="${QUORVO_FUZZ_BUILD:-$root/build/fuzz}"
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvo-ccache}" CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORVO_FUZZ=ON -DQUORVO_BUILD_TESTS=OFF -DQUORVO_BUILD_BENCH=OFF -DQUORVO_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target fuzz_tablepacket

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
work="$(mktemp -d -t quorvo-fuzz.XXXXXX)"
mkdir -p "$work/corpus"
# New inputs go to the scratch folder; the committed seeds are only read.
if ! (cd "$work" && "$build/tests/fuzz/fuzz_tablepacket" -max_total_time="$seconds" \
  -rss_limit_mb=2048 -artifact_prefix="$work/" "$work/corpus" \
  "$root/tests/fuzz/corpus/tablepacket" >"$work/fuzz.log" 2>&1); then
  tail -n 60 "$work/fuzz.log"
  echo "fuzzing failed; the input and the log are kept in $work"
  exit 1
fi
grep -E '^Done [0-9]+ runs' "$work/fuzz.log" || true
rm -rf "$work"
