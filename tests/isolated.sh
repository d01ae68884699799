#!/usr/bin/env bash
# Runs one test in its own temporary XDG_DATA_HOME, XDG_CONFIG_HOME and HOME.
set -u
tmp="$(mktemp -d -t quorvo-test.XXXXXX)"
export XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" HOME="$tmp/home"
export XDG_RUNTIME_DIR="$tmp/runtime"
# The same leak suppressions whether the test runs from scripts/test.sh or from ctest by hand.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0}"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$@"
status=$?
rm -rf "$tmp"
exit $status
