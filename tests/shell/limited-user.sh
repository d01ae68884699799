#!/usr/bin/env bash
# Runs a test as an ordinary user with a small inotify watch limit, in user namespaces of its
# own, so that unreadable folders and the kernel's watch limit are real whoever runs the
# tests: the outer namespace (mapped to root) sets the limit, which holds for the namespaces
# below it; the inner one maps to an ordinary uid, so permissions apply.
# Where user namespaces are not available, the test runs as it is and skips what it cannot
# show.
limit=200
if unshare -U -r true 2>/dev/null; then
  export QUORVO_TEST_WATCH_LIMIT=$limit
  exec unshare -U -r sh -c 'echo "$QUORVO_TEST_WATCH_LIMIT" > /proc/sys/user/max_inotify_watches &&
    exec unshare -U --map-user=1000 --map-group=1000 "$@"' sh "$@"
fi
exec "$@"
