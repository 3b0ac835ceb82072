#!/usr/bin/env bash
# Cross-builds the Windows process search with mingw-w64 and runs it under
# wine:
# - our splitting of command lines against the system's CommandLineToArgvW;
# - the reading of a command line over a table of the system's answers
#   (commandlinecalls.exe), each row printing PASS or FAIL;
# - whether a process runs (processruns.exe), over such a table and over
#   real processes;
# - with two instances of LeagueClient.exe and one leagueclient.exe running
#   from folders under /tmp, the search must list the upper-case one once,
#   in drive-letter form, and not the other;
# - with the clients' windows (LeagueClientUx.exe) running too, one of them
#   started as a Tencent client starts it, with the API's port and password
#   on its command line after the Riot Client's: the command line must be
#   read whole, the window's own credentials found, and its client listed
#   once, whether its LeagueClient.exe runs or not.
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

# The Windows form of a path under /tmp: Z: is the root of the Unix file
# system, and the backslashes are the system's.
windows_path() { local path="Z:$1"; echo "${path//\//\\}"; }

# Our splitting against the system's, over lines written for each rule and
# thousands drawn at random.
# A fault can make thousands of them differ: the log gets the first.
wine "$build_dir/splitlines.exe" | tr -d '\r' >"$work/splitlines.txt" && split_status=0 || split_status=$?
if [ "$split_status" -ne 0 ]; then
    head -n 60 "$work/splitlines.txt" | cut -c1-300
    echo "..."
    tail -n 1 "$work/splitlines.txt"
    vantorel_fail "splitlines.exe: our splitting differs from CommandLineToArgvW (exit $split_status)"
fi
echo "PASS: our splitting agrees with CommandLineToArgvW: $(tail -n 1 "$work/splitlines.txt")"

# The reader's answers over a table of the system's, in place of its calls:
# those that no wine gives (the question that Windows 8.1 and later know,
# refusals, a process that ends on the way), one row each.
wine "$build_dir/commandlinecalls.exe" | tr -d '\r' >"$work/commandlinecalls.txt" && calls_status=0 || calls_status=$?
cat "$work/commandlinecalls.txt"
if [ "$calls_status" -ne 0 ] || grep -q '^FAIL' "$work/commandlinecalls.txt" \
    || ! grep -q '^[0-9]* passed, 0 failed$' "$work/commandlinecalls.txt"; then
    vantorel_fail "commandlinecalls.exe: the reader answered a row of the table wrongly (exit $calls_status)"
fi

# Whether a process runs, as the lockfile's process is checked: a table of
# the system's answers (refusals of SYNCHRONIZE or of every right, a wait
# that fails), then real processes: one that runs, one killed, one ended
# with the exit code STILL_ACTIVE.
wine "$build_dir/processruns.exe" | tr -d '\r' >"$work/processruns.txt" && runs_status=0 || runs_status=$?
cat "$work/processruns.txt"
if [ "$runs_status" -ne 0 ] || grep -q '^FAIL' "$work/processruns.txt" \
    || ! grep -q '^[0-9]* passed, 0 failed$' "$work/processruns.txt"; then
    vantorel_fail "processruns.exe: processRuns() answered a row or a real process wrongly (exit $runs_status)"
fi

mkdir -p "$work/Riot Games/League of Legends" "$work/other"
client_exe="$work/Riot Games/League of Legends/LeagueClient.exe"
cp "$build_dir/idle.exe" "$client_exe"
cp "$build_dir/idle.exe" "$work/other/leagueclient.exe"

# start_waiter FOLDER PROGRAM MARKER [ARGUMENT...]: started from its own
# folder, the program writes its marker there, then waits.
start_waiter() {
    (cd "$1" && exec wine "${@:2}") >/dev/null 2>&1 &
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

expected=$(windows_path "$client_exe")
mapfile -t entries < <(sed -n 's/^entry: //p' <<<"$output")

[ "${#entries[@]}" -eq 1 ] || vantorel_fail "expected one entry, got ${#entries[@]}"
[ "${entries[0]}" = "$expected" ] || vantorel_fail "expected entry '$expected', got '${entries[0]}'"
grep -q '^entry: .*leagueclient\.exe$' <<<"$output" && vantorel_fail "the lower-case leagueclient.exe is listed"
# The mapping really ran: the system gave the path in device form.
grep -q '^image: \\Device\\' <<<"$output" || vantorel_fail "no image path in device form"
echo "PASS: $expected"

# The clients' windows. The Tencent client's folder has a space and Chinese
# in its name; the Riot client's window beside the clients above carries
# credentials of its own, so that a search that looked outside the folder
# it was given would find the wrong ones.
tencent_dir="$work/腾讯游戏/英雄联盟 LOL/LeagueClient"
tencent=$(windows_path "$tencent_dir")
riot_dir="$work/Riot Games/League of Legends"
riot=$(windows_path "$riot_dir")
other=$(windows_path "$work/other")
mkdir -p "$tencent_dir"
cp "$build_dir/idle.exe" "$tencent_dir/LeagueClientUx.exe"
cp "$build_dir/idle.exe" "$riot_dir/LeagueClientUx.exe"

tencent_port=50123
tencent_token=Tq7-x_9KfZ2mWp
riot_port=50999
riot_token=R1otOwn_55-aa
# Wine writes the command line from these as Windows programs are started:
# arguments with blanks or quotes are quoted whole, their quotes escaped and
# the backslashes before them doubled. The padding takes the line past
# 32,768 bytes, beyond what a signed 16-bit length holds.
padding=$(printf '%*s' 24000 '' | tr ' ' 'x')
tencent_arguments=(
    --riotclient-auth-token=decoyRiotClient8
    --riotclient-app-port=51234
    --no-rads
    --disable-self-update
    --region=TENCENT
    --locale=zh_CN
    "--install-directory=$tencent"
    "--remoting-auth-token=$tencent_token"
    "--app-port=$tencent_port"
    --app-pid=4312
    '--launch-note=a "quoted" word, a folder\'
    "--rga-padding=$padding"
)
start_waiter "$riot_dir" LeagueClientUx.exe ready-riot-ux \
    "--remoting-auth-token=$riot_token" "--app-port=$riot_port"
start_waiter "$tencent_dir" LeagueClientUx.exe ready-tencent-ux "${tencent_arguments[@]}"
windows_ready() { [ -f "$riot_dir/ready-riot-ux" ] && [ -f "$tencent_dir/ready-tencent-ux" ]; }
vantorel_wait_for 60 windows_ready || vantorel_fail "the clients' windows did not start under wine"

# Under wine (8.0 here) ntdll does not know ProcessCommandLineInformation,
# so the line must come from the process's parameters.
expected_way=parameters

# report_windows STEP: runs the probe for the three folders into $report.
report_windows() {
    local started=$EPOCHREALTIME
    report=$(wine "$build_dir/listclients.exe" "$tencent" "$riot" "$other" | tr -d '\r') \
        || vantorel_fail "$1: listclients.exe did not run"
    echo "--- $1 (probe: $(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }') s)"
    # The padding would fill the log.
    cut -c1-200 <<<"$report"
}

# window_pid EXE: the pid that the report gives the window running EXE.
window_pid() {
    local line rest
    while IFS= read -r line; do
        [[ $line == "ux: "* ]] || continue
        rest=${line#ux: }
        if [ "${rest#* }" = "$1" ]; then
            echo "${rest%% *}"
            return 0
        fi
    done <<<"$report"
    return 1
}

# report_field NAME PID: the text of the report's line "NAME PID: ...".
report_field() { sed -n "s/^$1 $2: //p" <<<"$report"; }

# check_window STEP EXE MARKER ARGUMENT...: the window running EXE was read
# whole, the way expected, both ways alike, as the window sees its own
# line (which it wrote into MARKER).
check_window() {
    local step=$1 exe=$2 marker=$3 pid read way own i
    shift 3
    local expected_arguments=("$exe" "$@")
    pid=$(window_pid "$exe") || vantorel_fail "$step: no report for $exe"
    read=$(report_field read "$pid")
    [ "${read%% *}" = read ] || vantorel_fail "$step: $exe: commandLine() answered '$read', not read"
    way=$(report_field way "$pid")
    [ "$way" = "$expected_way" ] \
        || vantorel_fail "$step: $exe: the line came by way of '$way', expected '$expected_way'"
    [ "$(report_field parameters "$pid")" = read ] \
        || vantorel_fail "$step: $exe: the process's parameters were not read: $(report_field parameters "$pid")"
    own=$(cat "$marker")
    [ "$(report_field line "$pid")" = "$own" ] \
        || vantorel_fail "$step: $exe: the line read ($(report_field line "$pid" | wc -c) bytes) is not the one the window has ($(wc -c <"$marker") bytes)"
    [ "$(report_field parameters-line "$pid")" = "$own" ] \
        || vantorel_fail "$step: $exe: the line read from the parameters is not the one the window has"
    mapfile -t arguments < <(report_field argument "$pid")
    [ "${#arguments[@]}" -eq "${#expected_arguments[@]}" ] \
        || vantorel_fail "$step: $exe: ${#arguments[@]} arguments, expected ${#expected_arguments[@]}"
    for i in "${!expected_arguments[@]}"; do
        [ "${arguments[i]}" = "${expected_arguments[i]}" ] \
            || vantorel_fail "$step: $exe: argument $i is '${arguments[i]:0:200}', expected '${expected_arguments[i]:0:200}'"
    done
    echo "PASS: $step: $exe: ${#arguments[@]} arguments read by way of $way, ${read#read }"
}

# check_clients STEP: each client is listed once, by its LeagueClient.exe,
# whether that runs or only its window does; each folder gives its own
# window's credentials, and one without a window gives none.
check_clients() {
    local step=$1 tencent_pid riot_pid path count
    mapfile -t clients < <(sed -n 's/^entry: //p' <<<"$report")
    for path in "$tencent\\LeagueClient.exe" "$riot\\LeagueClient.exe"; do
        count=0
        for client in "${clients[@]}"; do
            [ "$client" = "$path" ] && count=$((count + 1))
        done
        [ "$count" -eq 1 ] || vantorel_fail "$step: $path listed $count times, expected once"
    done
    [ "${#clients[@]}" -eq 2 ] || vantorel_fail "$step: ${#clients[@]} clients listed, expected 2"

    tencent_pid=$(window_pid "$tencent\\LeagueClientUx.exe")
    riot_pid=$(window_pid "$riot\\LeagueClientUx.exe")
    mapfile -t credentials < <(sed -n 's/^credentials: //p' <<<"$report")
    [ "${credentials[0]:-}" = "found $tencent_pid $tencent_port $tencent_token" ] \
        || vantorel_fail "$step: Tencent client's folder: '${credentials[0]:-}', expected its window's own port and token"
    [ "${credentials[1]:-}" = "found $riot_pid $riot_port $riot_token" ] \
        || vantorel_fail "$step: Riot client's folder: '${credentials[1]:-}', expected its window's own port and token"
    [ "${credentials[2]:-}" = notfound ] \
        || vantorel_fail "$step: a folder without a window: '${credentials[2]:-}', expected notfound"
    echo "PASS: $step: each client listed once, each folder's own credentials"
}

step="only the windows run"
report_windows "$step"
check_window "$step" "$tencent\\LeagueClientUx.exe" "$tencent_dir/ready-tencent-ux" \
    ready-tencent-ux "${tencent_arguments[@]}"
check_window "$step" "$riot\\LeagueClientUx.exe" "$riot_dir/ready-riot-ux" \
    ready-riot-ux "--remoting-auth-token=$riot_token" "--app-port=$riot_port"
check_clients "$step"

step="the Tencent client runs beside its window"
cp "$build_dir/idle.exe" "$tencent_dir/LeagueClient.exe"
start_waiter "$tencent_dir" LeagueClient.exe ready-tencent-client
client_ready() { [ -f "$tencent_dir/ready-tencent-client" ]; }
vantorel_wait_for 60 client_ready || vantorel_fail "the Tencent client's LeagueClient.exe did not start under wine"
report_windows "$step"
check_clients "$step"
