#!/usr/bin/env bash
# Writes the seed corpus of the packet reader's fuzz target from the packets the repository
# file tests build: real tables, other layouts, the bad files and the damaged ones.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORVO_TEST_BUILD:-$root/build/test}"
out="$root/tests/fuzz/corpus/tablepacket"
cmake --build "$build" --target testrepositoryfile
rm -rf "$out"
mkdir -p "$out"
QUORVO_SEED_DIR="$out" QT_QPA_PLATFORM=offscreen "$root/tests/isolated.sh" \
  "$build/tests/repository/testrepositoryfile" >/dev/null
echo "$(ls "$out" | wc -l) seeds in $out"
