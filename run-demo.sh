#!/usr/bin/env bash
# Installs what is missing, builds, runs Vantorel, and a few seconds later
# starts the simulated game client as LeagueClient.exe in a folder of its
# own, as a user opens the helper first: the window lists the client and
# reads its summoner by itself, once the client's API is up (after a few
# more seconds) and its user has signed in (a few more). A friend joins
# each lobby made a few seconds later, and leaves again: the window's lobby
# panel shows both as the client tells them. The client stops when the
# program's window is closed.
#
#   ./run-demo.sh                    the program, on this machine's display
#   ./run-demo.sh --headless [PNG] [--dpi N]
#                                    no display needed: on a virtual X display
#                                    of its own (Xvfb, 1920 x 1080 with a task
#                                    bar, N dpi: 96 by default, 144 for a
#                                    laptop at 150 %; Qt's xcb platform, as a
#                                    desktop shows it), a copy of the program
#                                    is driven through a session (summoner,
#                                    then the three lobbies), prints what its
#                                    window shows after each step and saves a
#                                    picture of it after the summoner read
#                                    (default build/window.png) and another,
#                                    PNG less .png and -lobby.png, once the
#                                    practice lobby is filled, a friend in
#                                    it; fails if the
#                                    picture shows a label or button cut off,
#                                    or the window reaches past the screen
#   ./run-demo.sh --no-lockfile [...]
#                                    the client as the Chinese servers' build
#                                    runs: no lockfile, in a folder named with
#                                    Chinese characters and a space; the
#                                    program reads the port and password from
#                                    the command line of its LeagueClientUx.exe
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    echo "usage: $0 [--no-lockfile] [--headless [PNG] [--dpi N]]" >&2
    exit 2
}
headless=false
screenshot=build/window.png
dpi=96
lockfile=true
while [ $# -gt 0 ]; do
    case $1 in
        --headless)
            headless=true
            shift
            if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
                screenshot=$1
                shift
            fi
            ;;
        --dpi)
            $headless || usage
            dpi=${2:?--dpi needs a number}
            shift 2
            ;;
        --no-lockfile)
            lockfile=false
            shift
            ;;
        *) usage ;;
    esac
done
if ! $headless && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here: running the headless demo instead (see --headless)."
    headless=true
fi

. tools/scripts/setup.sh
if $headless; then
    vantorel_install xvfb x11-utils
else
    vantorel_install
fi
vantorel_build build

work_dir=$(mktemp -d -t vantorel-client.XXXXXX)
client_dir=$work_dir
client_options=()
if ! $lockfile; then
    # Where the Chinese servers' client is often installed: a folder with
    # Chinese characters and a space in its name.
    client_dir="$work_dir/英雄联盟 WeGame/LeagueClient"
    client_options=(--no-lockfile)
fi
client_pid=""
xvfb_pid=""
stop() {
    trap - INT TERM EXIT
    local pid
    for pid in ${program_pid:-} $client_pid $xvfb_pid; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work_dir"
}
trap stop INT TERM EXIT

# The client's process and lockfile come first; its API a few seconds
# later, and its user signs in a few seconds after that, as the real
# client goes. A friend joins each lobby 4 seconds after it is made, and
# leaves 8 seconds later.
start_client() {
    build/tools/simulatedclient/simulated-client --dir "$client_dir" "${client_options[@]}" \
        --api-delay 3 --sign-in-delay 6 --friend-joins 4 --friend-leaves 8 >"$work_dir/client.txt" &
    client_pid=$!
    # It says "ready" once its lockfile, or its LeagueClientUx.exe, is in place.
    vantorel_wait_for 10 grep -qx ready "$work_dir/client.txt" \
        || { cat "$work_dir/client.txt"; echo "The simulated client did not start." >&2; exit 1; }
    cat "$work_dir/client.txt"
}
client_delay=3

if $headless; then
    # A 1080p screen less a task bar as tall as Windows' at that scale.
    vantorel_virtual_display "$work_dir" "$dpi" 1920x1080 $((48 * dpi / 96))
    xvfb_pid=$VANTOREL_XVFB_PID
    report="$work_dir/report.jsonl"
    # Unset, so that the screen's own dpi sets the scale, as on a desktop.
    env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI \
        QT_QPA_PLATFORM=xcb VANTOREL_DRIVER=session \
        VANTOREL_DRIVER_CLIENT="$(realpath -m "$client_dir")/LeagueClient.exe" \
        VANTOREL_DRIVER_JSON='{"queueId":450}' \
        VANTOREL_DRIVER_SCREENSHOT="$(realpath -m "$screenshot")" \
        VANTOREL_DRIVER_FRIEND=好友小明#0451 \
        VANTOREL_DRIVER_LOBBY_SCREENSHOT="$(realpath -m "${screenshot%.png}-lobby.png")" \
        build/tests/vantorel-driven 2>/dev/null | tee "$report" &
    driven_pid=$!
    sleep "$client_delay"
    start_client
    wait "$driven_pid"
    grep -q '"saved":true' "$report" \
        || { echo "No picture of the window was saved." >&2; exit 1; }
    if grep -q '"clipped":\[{' "$report"; then
        echo "The window shows labels or buttons cut off (\"clipped\" above): $screenshot" >&2
        exit 1
    fi
    if ! grep -q '"inside":true' "$report"; then
        echo "The window reaches past the screen's available area (\"frame\" above)." >&2
        exit 1
    fi
    echo "Saved a picture of the window after the summoner read, at $dpi dpi: $screenshot"
    echo "and one with the practice lobby filled, a friend in it: ${screenshot%.png}-lobby.png"
else
    build/app/vantorel &
    program_pid=$!
    echo "Vantorel is running; the game client starts in $client_delay seconds."
    sleep "$client_delay"
    start_client
    wait "$program_pid"
fi
