#!/usr/bin/env bash
# The Windows program under wine, end to end. Cross-builds it as
# ./run-windows.sh does (into the Linux build folder), copies the folder a
# user unzips into a folder whose name has a space and Chinese characters,
# adds the driven copy of the program, and runs tst_windowsprogram on an X
# display of its own against the simulated client. The client's folder, also
# with a space and Chinese characters in its name, holds an idle Windows
# program named LeagueClient.exe, for the program's own process search.
# The screen is a 1080p one with a 72-pixel task bar, at DPI dots per inch
# (96 by default; 144 is a Windows laptop at 150 %), which wine takes from
# its prefix's LogPixels as Windows does from the display settings.
#
# Usage: run-session.sh <source folder> <Linux build folder> [DPI]
set -euo pipefail

source_dir=$1
build_dir=$2
dpi=${3:-96}
screen=1920x1080
taskbar=72
. "$source_dir/tools/scripts/setup.sh"
. "$source_dir/tools/scripts/wine.sh"

export VANTOREL_WINDOWS_BUILD=$build_dir/windows-program
folder=$("$source_dir/run-windows.sh" | tail -n 1)
toolchain=$("$source_dir/packaging/windows/toolchain.sh" --folder)

# The stand-in for the client's Windows process, as the discovery test has it.
cmake -S "$source_dir/tests/discovery/windows" -B "$build_dir/windows-idle" --no-warn-unused-cli \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir/windows-idle" --target idle >/dev/null

work=$(mktemp -d /tmp/vantorel-windows.XXXXXX)
program_dir="$work/Vantorel 程序"
client_dir="$work/客户端 c"
vantorel_wine_work "$work"

cp -r "$folder" "$program_dir"
cp "$VANTOREL_WINDOWS_BUILD/tests/vantorel-driven.exe" "$toolchain/qt/bin/Qt5Test.dll" "$program_dir/"

vantorel_virtual_display "$work" "$dpi" "$screen" "$taskbar"
VANTOREL_PIDS+=("$VANTOREL_XVFB_PID")

vantorel_wine_prefix "$work" || vantorel_fail "wineboot -i"
if [ "$dpi" != 96 ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 \
        || vantorel_fail "setting LogPixels"
    wineserver -w
fi
# The Chinese texts need a CJK font; this one is in the prefix whatever
# fontconfig lets wine see.
cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$WINEPREFIX/drive_c/windows/Fonts/"

"$build_dir/tools/simulatedclient/simulated-client" --dir "$client_dir" --record "$work/record.jsonl" >/dev/null &
VANTOREL_PIDS+=($!)
vantorel_wait_for 10 test -f "$client_dir/lockfile" || vantorel_fail "the simulated client did not start"
# The simulated client runs as LeagueClient.exe from that folder, a Linux
# program that wine does not list. The idle Windows program takes the name
# (the running client keeps its own file), and waits there under wine.
cp "$build_dir/windows-idle/idle.exe" "$client_dir/.idle.exe"
mv -f "$client_dir/.idle.exe" "$client_dir/LeagueClient.exe"
(cd "$client_dir" && exec wine LeagueClient.exe idle-ready) >/dev/null 2>&1 &
VANTOREL_PIDS+=($!)
vantorel_wait_for 30 test -f "$client_dir/idle-ready" || vantorel_fail "the idle LeagueClient.exe did not start under wine"

VANTOREL_WINDOWS_PROGRAM_DIR=$program_dir VANTOREL_WINDOWS_CLIENT_DIR=$client_dir \
VANTOREL_WINDOWS_RECORD=$work/record.jsonl \
VANTOREL_WINDOWS_SCREEN="$screen $dpi $taskbar" \
    "$build_dir/tests/windows/tst_windowsprogram"
