#!/usr/bin/env bash
# Installs what is missing, builds, starts the simulated game client as
# LeagueClient.exe in a folder of its own, and runs Vantorel beside it; the
# client stops when the program's window is closed.
#
#   ./run-demo.sh                    the program, on this machine's display
#   ./run-demo.sh --headless [PNG]   no display needed: a copy of the program
#                                    is driven through a session (summoner,
#                                    then the three lobbies), prints what its
#                                    window shows after each step and saves a
#                                    picture of it after the summoner read
#                                    (default build/window.png)
set -euo pipefail
cd "$(dirname "$0")"

headless=false
screenshot=build/window.png
if [ "${1:-}" = "--headless" ]; then
    headless=true
    screenshot=${2:-$screenshot}
elif [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here: running the headless demo instead (see --headless)."
    headless=true
fi

. tools/scripts/setup.sh
vantorel_install
vantorel_build build

client_dir=$(mktemp -d -t vantorel-client.XXXXXX)
client_pid=""
stop() {
    trap - INT TERM EXIT
    if [ -n "$client_pid" ]; then
        kill -TERM "$client_pid" 2>/dev/null || true
        wait "$client_pid" 2>/dev/null || true
    fi
    rm -rf "$client_dir"
}
trap stop INT TERM EXIT

build/tools/simulatedclient/simulated-client --dir "$client_dir" &
client_pid=$!
for _ in $(seq 100); do
    [ -f "$client_dir/lockfile" ] && break
    sleep 0.1
done
[ -f "$client_dir/lockfile" ] || { echo "The simulated client did not start." >&2; exit 1; }

if $headless; then
    QT_QPA_PLATFORM=offscreen VANTOREL_DRIVER=session \
        VANTOREL_DRIVER_JSON='{"queueId":450}' \
        VANTOREL_DRIVER_CLIENT="$client_dir/LeagueClient.exe" \
        VANTOREL_DRIVER_SCREENSHOT="$(realpath -m "$screenshot")" \
        build/tests/vantorel-driven 2>/dev/null
    echo "Saved a picture of the window after the summoner read: $screenshot"
else
    build/app/vantorel
fi
