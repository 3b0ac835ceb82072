#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulated game client as
# LeagueClient.exe in a folder of its own, with its lockfile beside it.
# Ctrl-C stops it; the folder goes with it.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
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

build/tools/simulated-client --dir "$client_dir" &
client_pid=$!
echo "Simulated game client running in $client_dir (Ctrl-C stops it)."
wait "$client_pid"
