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
. "$source_dir/tools/scripts/setup.sh"
. "$source_dir/tools/scripts/wine.sh"
# Console programs only: wine shows no window, even on a desktop.
unset DISPLAY WAYLAND_DISPLAY
vantorel_wine_work "$work"

vantorel_wine_prefix "$work" || vantorel_fail "wineboot -i"

mkdir -p "$work/Riot Games/League of Legends" "$work/other"
client_exe="$work/Riot Games/League of Legends/LeagueClient.exe"
cp "$build_dir/idle.exe" "$client_exe"
cp "$build_dir/idle.exe" "$work/other/leagueclient.exe"

# Started from their own folders, each writes its marker there.
start_waiter() {
    (cd "$1" && exec wine "$2" "$3") >/dev/null 2>&1 &
    VANTOREL_PIDS+=($!)
}
start_waiter "$work/Riot Games/League of Legends" LeagueClient.exe ready-1
start_waiter "$work/Riot Games/League of Legends" LeagueClient.exe ready-2
start_waiter "$work/other" leagueclient.exe ready-3
three_ready() { [ "$(find "$work" -maxdepth 3 -name 'ready-*' | wc -l)" -eq 3 ]; }
vantorel_wait_for 60 three_ready \
    || vantorel_fail "only $(find "$work" -maxdepth 3 -name 'ready-*' | wc -l) of 3 waiting programs started under wine"

output=$(wine "$build_dir/listclients.exe") || vantorel_fail "listclients.exe did not run"
output=${output//$'\r'/}
echo "$output"

# Z: is the root of the Unix file system; the backslashes are the system's.
expected="Z:${client_exe//\//\\}"
mapfile -t entries < <(sed -n 's/^entry: //p' <<<"$output")

[ "${#entries[@]}" -eq 1 ] || vantorel_fail "expected one entry, got ${#entries[@]}"
[ "${entries[0]}" = "$expected" ] || vantorel_fail "expected entry '$expected', got '${entries[0]}'"
grep -q '^entry: .*leagueclient\.exe$' <<<"$output" && vantorel_fail "the lower-case leagueclient.exe is listed"
# The mapping really ran: the system gave the path in device form.
grep -q '^image: \\Device\\' <<<"$output" || vantorel_fail "no image path in device form"
echo "PASS: $expected"
