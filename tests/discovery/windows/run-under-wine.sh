#!/usr/bin/env bash
# Cross-builds the Windows process search with mingw-w64 and runs it under
# wine, with two instances of LeagueClient.exe and one leagueclient.exe
# running from folders under /tmp. The search must list the upper-case one
# once, in drive-letter form, and not the other.
#
# Usage: run-under-wine.sh <source folder> <build folder>
set -euo pipefail

source_dir=$1
build_dir=$2

cmake -S "$source_dir/tests/discovery/windows" -B "$build_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" -j2 >/dev/null

work=$(mktemp -d /tmp/vantorel-wine.XXXXXX)
# A prefix of its own keeps this run apart from any other wine on the
# machine; no prompts for Mono or Gecko, no debug chatter.
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Console programs only: wine shows no window, even on a desktop.
unset DISPLAY WAYLAND_DISPLAY
waiters=()
cleanup() {
    local pid
    for pid in "${waiters[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    # Debian's wine keeps its server's socket in a folder of its own under
    # the temporary folder, named in the prefix; the server leaves it behind.
    local server_dir=""
    [ -r "$WINEPREFIX/wineserver" ] && server_dir=$(cat "$WINEPREFIX/wineserver")
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    wait 2>/dev/null || true
    case $server_dir in
        wine-??????) rm -rf "${TMPDIR:-/tmp}/$server_dir" ;;
    esac
    rm -rf "$work"
}
trap cleanup EXIT
# A test that times out is stopped with a signal; clean up then too.
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Making a prefix has failed once in dozens of runs with "could not load
# kernel32.dll" and worked when tried again: a set-up step, so it gets one
# more try on a clean prefix. Nothing that is checked below is retried.
if ! wineboot -i >"$work/wineboot.log" 2>&1; then
    cat "$work/wineboot.log" >&2
    echo "wineboot -i failed; trying once more on a new prefix" >&2
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; fail "wineboot -i"; }
fi

mkdir -p "$work/Riot Games/League of Legends" "$work/other"
client_exe="$work/Riot Games/League of Legends/LeagueClient.exe"
cp "$build_dir/idle.exe" "$client_exe"
cp "$build_dir/idle.exe" "$work/other/leagueclient.exe"

# Started from their own folders, each writes its marker there.
start_waiter() {
    (cd "$1" && exec wine "$2" "$3") >/dev/null 2>&1 &
    waiters+=($!)
}
start_waiter "$work/Riot Games/League of Legends" LeagueClient.exe ready-1
start_waiter "$work/Riot Games/League of Legends" LeagueClient.exe ready-2
start_waiter "$work/other" leagueclient.exe ready-3
for _ in $(seq 600); do
    ready=$(find "$work" -maxdepth 3 -name 'ready-*' | wc -l)
    [ "$ready" -eq 3 ] && break
    sleep 0.1
done
[ "$ready" -eq 3 ] || fail "only $ready of 3 waiting programs started under wine"

output=$(wine "$build_dir/listclients.exe") || fail "listclients.exe did not run"
output=${output//$'\r'/}
echo "$output"

# Z: is the root of the Unix file system; the backslashes are the system's.
expected="Z:${client_exe//\//\\}"
mapfile -t entries < <(sed -n 's/^entry: //p' <<<"$output")

[ "${#entries[@]}" -eq 1 ] || fail "expected one entry, got ${#entries[@]}"
[ "${entries[0]}" = "$expected" ] || fail "expected entry '$expected', got '${entries[0]}'"
grep -q '^entry: .*leagueclient\.exe$' <<<"$output" && fail "the lower-case leagueclient.exe is listed"
# The mapping really ran: the system gave the path in device form.
grep -q '^image: \\Device\\' <<<"$output" || fail "no image path in device form"
echo "PASS: $expected"
