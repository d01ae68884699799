#!/usr/bin/env bash
# Runs a command on a session bus of its own that activates nothing.
exec dbus-run-session --config-file="$(cd "$(dirname "$0")" && pwd)/session-bus.conf" -- "$@"
