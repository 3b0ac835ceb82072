#!/usr/bin/env bash
# Installs what is missing, builds, and runs every benchmark: the program
# beside the tools a user would reach for (curl, pgrep, pidof, a bare Qt
# window), one line per figure. The start-up is measured under Qt's
# offscreen platform and again on a display of its own (Xvfb, 1920x1080,
# 96 dpi) through Qt's xcb platform, as a desktop shows it. Takes about seven
# minutes after the build, four of them for the CPU time that following the
# client costs: the program and a bare window each idle a minute under each
# platform. "following" runs only the figures of the window's following,
# "event-to-panel" only those of a lobby event's way to the lobby panel
# (about a minute).
set -euo pipefail
cd "$(dirname "$0")"
. tools/scripts/setup.sh
vantorel_install
vantorel_build build

work=$(mktemp -d -t vantorel-bench.XXXXXX)
VANTOREL_XVFB_PID=
trap '[ -z "$VANTOREL_XVFB_PID" ] || kill "$VANTOREL_XVFB_PID" 2>/dev/null; rm -rf "$work"' EXIT
vantorel_virtual_display "$work" 96 1920x1080
build/bench/vantorel-bench "$work" "$@"
