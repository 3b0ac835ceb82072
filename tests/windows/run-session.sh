#!/usr/bin/env bash
# The Windows program under wine, end to end: runs tst_windowsprogram on an
# X display of its own against the simulated client (session.sh), with the
# idle LeagueClient.exe running under wine for the program's own process
# search and for the lockfile to name (tst_windowsprogram points it there).
# A friend joins the practice lobby, and the window must show them, as the
# client's event stream tells it. The program is the folder a user unzips
# (built by build-program.sh), copied into a folder whose name has a space
# and Chinese characters, with the driven copy of the program added. The
# screen is a 1080p one with a 72-pixel task bar, at DPI dots per inch (96
# by default; 144 is a Windows laptop at 150 %), which wine takes from its
# prefix's LogPixels as Windows does from the display settings.
#
# With "no-lockfile", the client runs as the Chinese servers' build does,
# without a lockfile, and the idle program also runs under wine as its
# LeagueClientUx.exe, with the arguments the client gave its own: the
# program must read the port and password from that command line.
#
# With LANGUAGE en_US, wine's Windows is an English one instead of a
# Simplified Chinese one, and tst_windowsenglish runs the session instead:
# the window must speak English.
#
# Usage: run-session.sh <source folder> <Linux build folder> [DPI [KIND [LANGUAGE]]]
#   KIND: lockfile (the default) or no-lockfile; LANGUAGE: zh_CN (the
#   default) or en_US
set -euo pipefail

source_dir=$1
build_dir=$2
. "$source_dir/tests/windows/session.sh"
kind=${4:-lockfile}
language=${5:-zh_CN}
vantorel_windows_session "$source_dir" "$build_dir" "${3:-96}" "$kind" "$language"

program_dir="$VANTOREL_WORK/Vantorel 程序"
cp -r "$VANTOREL_WINDOWS_FOLDER" "$program_dir"
cp "$VANTOREL_WINDOWS_DRIVEN" "$VANTOREL_WINDOWS_QT_TEST" "$program_dir/"

(cd "$VANTOREL_WINDOWS_CLIENT_DIR" && exec wine LeagueClient.exe idle-ready) >/dev/null 2>&1 &
VANTOREL_PIDS+=($!)
vantorel_wait_for 30 test -f "$VANTOREL_WINDOWS_CLIENT_DIR/idle-ready" \
    || vantorel_fail "the idle LeagueClient.exe did not start under wine"

if [ "$kind" = no-lockfile ]; then
    # The marker first, as the idle program takes it; then the client's
    # arguments, the program's own name left out.
    mapfile -d '' -t ux_arguments <"$VANTOREL_WORK/ux-arguments"
    (cd "$VANTOREL_WINDOWS_CLIENT_DIR" && exec wine LeagueClientUx.exe ux-ready "${ux_arguments[@]:1}") >/dev/null 2>&1 &
    VANTOREL_PIDS+=($!)
    vantorel_wait_for 30 test -f "$VANTOREL_WINDOWS_CLIENT_DIR/ux-ready" \
        || vantorel_fail "the idle LeagueClientUx.exe did not start under wine"
fi

test_program=tst_windowsprogram
[ "$language" = en_US ] && test_program=tst_windowsenglish
VANTOREL_WINDOWS_PROGRAM_DIR=$program_dir VANTOREL_WINDOWS_CLIENT_KIND=$kind \
    "$build_dir/tests/windows/$test_program"
