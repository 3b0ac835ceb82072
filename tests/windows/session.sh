# What the tests of the Windows program share: where build-program.sh puts
# what it builds, and the surroundings of a session under wine. Sourced,
# not run.

_vantorel_windows_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$_vantorel_windows_here/../../tools/scripts/setup.sh"
. "$_vantorel_windows_here/../../tools/scripts/wine.sh"

# vantorel_windows_names SOURCE BUILD: names what build-program.sh made for
# the Linux build folder BUILD: the folder a user unzips, the setup, the
# driven copy of the program and Qt Test's DLL that it needs, the probes'
# folder, and the idle stand-in for the client.
vantorel_windows_names() {
    local version windows_build=$2/windows-program
    version=$(cd "$1" && vantorel_project_version)
    VANTOREL_WINDOWS_FOLDER=$windows_build/vantorel-$version-win64
    VANTOREL_WINDOWS_SETUP=$VANTOREL_WINDOWS_FOLDER-setup.exe
    VANTOREL_WINDOWS_DRIVEN=$windows_build/tests/vantorel-driven.exe
    VANTOREL_WINDOWS_QT_TEST=$("$1/packaging/windows/toolchain.sh" --folder)/qt/bin/Qt5Test.dll
    VANTOREL_WINDOWS_PROBES=$windows_build/tests/windows/probes
    VANTOREL_WINDOWS_IDLE=$2/windows-idle/idle.exe
    export VANTOREL_WINDOWS_FOLDER VANTOREL_WINDOWS_SETUP VANTOREL_WINDOWS_DRIVEN \
        VANTOREL_WINDOWS_QT_TEST VANTOREL_WINDOWS_PROBES VANTOREL_WINDOWS_IDLE
}

# vantorel_windows_session SOURCE BUILD: names what build-program.sh made
# (vantorel_windows_names), makes a work folder that goes when the script
# ends (VANTOREL_WORK, vantorel_wine_work), and starts there: an X display
# of its own, a fresh wine prefix with a CJK font, and the simulated client
# of BUILD running from "$VANTOREL_WORK/客户端 c" (a space and Chinese
# characters in the name), its record in $VANTOREL_WORK/record.jsonl. The
# idle Windows program waits there as LeagueClient.exe, not started: the
# program's own process search lists it only once it runs under wine in the
# same prefix. Exports VANTOREL_WINDOWS_CLIENT_DIR and
# VANTOREL_WINDOWS_RECORD.
vantorel_windows_session() {
    local build_dir=$2
    vantorel_windows_names "$1" "$build_dir"
    vantorel_wine_work "$(mktemp -d /tmp/vantorel-windows.XXXXXX)"

    vantorel_virtual_display "$VANTOREL_WORK"
    VANTOREL_PIDS+=("$VANTOREL_XVFB_PID")
    vantorel_wine_prefix "$VANTOREL_WORK" || vantorel_fail "wineboot -i"
    # The Chinese texts need a CJK font; this one is in the prefix whatever
    # fontconfig lets wine see.
    cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$WINEPREFIX/drive_c/windows/Fonts/"

    export VANTOREL_WINDOWS_CLIENT_DIR="$VANTOREL_WORK/客户端 c" \
        VANTOREL_WINDOWS_RECORD=$VANTOREL_WORK/record.jsonl
    "$build_dir/tools/simulatedclient/simulated-client" --dir "$VANTOREL_WINDOWS_CLIENT_DIR" \
        --record "$VANTOREL_WINDOWS_RECORD" >/dev/null &
    VANTOREL_PIDS+=($!)
    vantorel_wait_for 10 test -f "$VANTOREL_WINDOWS_CLIENT_DIR/lockfile" \
        || vantorel_fail "the simulated client did not start"
    # The simulated client runs as LeagueClient.exe from that folder, a
    # Linux program that wine does not list. The idle Windows program takes
    # the name (the running client keeps its own file).
    cp "$VANTOREL_WINDOWS_IDLE" "$VANTOREL_WINDOWS_CLIENT_DIR/.idle.exe"
    mv -f "$VANTOREL_WINDOWS_CLIENT_DIR/.idle.exe" "$VANTOREL_WINDOWS_CLIENT_DIR/LeagueClient.exe"
}
