#!/usr/bin/env bash
# An end-to-end test needs an X server with a window manager: the session's when there is
# one (scripts/test.sh runs them all under one), else one of its own, so that a plain
# `ctest` works on a build machine without a display.
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec "$(cd "$(dirname "$0")" && pwd)/with-x.sh" "$@"
