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

# vantorel_windows_language LANGUAGE: the programs that wine runs from now
# on see a Windows whose display language is LANGUAGE's: zh_CN, Simplified
# Chinese, as the users' is, or en_US, English. The program shows its texts
# in the system's language, and wine takes it from the locale (LC_ALL). Wine
# needs the locale itself, or it garbles Chinese in the environment and on
# command lines; the machine need not have it generated: localedef (package
# locales) makes one in the work folder, and LOCPATH points there.
vantorel_windows_language() {
    local locale=$1.UTF-8
    mkdir -p "$VANTOREL_WORK/locale"
    localedef -i "$1" -f UTF-8 "$VANTOREL_WORK/locale/$locale" \
        || vantorel_fail "localedef could not make the $locale locale"
    export LOCPATH=$VANTOREL_WORK/locale
    # Bash itself would look for the locale where LOCPATH does not lead it
    # yet, and warn.
    { export LC_ALL=$locale; } 2>/dev/null
    unset LANGUAGE
}

# vantorel_windows_session SOURCE BUILD [DPI [KIND [LANGUAGE]]]: names what
# build-program.sh made (vantorel_windows_names), makes a work folder that
# goes when the script ends (VANTOREL_WORK, vantorel_wine_work), and starts
# there: an X display of its own, a 1920 x 1080 screen whose work area leaves
# out a 72-pixel task bar, which wine reports as the monitor's; a fresh wine
# prefix of a Windows in LANGUAGE (vantorel_windows_language; zh_CN unless
# told) with a CJK font, at DPI dots per inch (96: 100 %; 144: 150 %, set
# as LogPixels, as Windows keeps the display's scale); and the simulated
# client of BUILD running from "$VANTOREL_WORK/客户端 c" (a space and Chinese
# characters in the name), its record in $VANTOREL_WORK/record.jsonl, its
# friend (好友小明#0451) joining each lobby three seconds after it is made. The
# idle Windows program waits there as LeagueClient.exe, not started: the
# program's own process search lists it only once it runs under wine in the
# same prefix. KIND "no-lockfile" starts the client as the Chinese servers'
# build runs, without a lockfile: the idle program then also waits there as
# LeagueClientUx.exe, and $VANTOREL_WORK/ux-arguments holds the arguments
# the client started its own LeagueClientUx.exe with, as /proc keeps them.
# Exports VANTOREL_WINDOWS_CLIENT_DIR, VANTOREL_WINDOWS_RECORD and
# VANTOREL_WINDOWS_SCREEN ("1920x1080 DPI 72": the screen, its dpi and its
# task bar's height).
vantorel_windows_session() {
    local build_dir=$2 dpi=${3:-96} kind=${4:-lockfile} language=${5:-zh_CN} screen=1920x1080 taskbar=72
    vantorel_windows_names "$1" "$build_dir"
    vantorel_wine_work "$(mktemp -d /tmp/vantorel-windows.XXXXXX)"

    vantorel_virtual_display "$VANTOREL_WORK" "$dpi" "$screen" "$taskbar"
    VANTOREL_PIDS+=("$VANTOREL_XVFB_PID")
    vantorel_windows_language "$language"
    vantorel_wine_prefix "$VANTOREL_WORK" || vantorel_fail "wineboot -i"
    if [ "$dpi" != 96 ]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 \
            || vantorel_fail "setting LogPixels"
        wineserver -w
    fi
    export VANTOREL_WINDOWS_SCREEN="$screen $dpi $taskbar"
    # The Chinese texts need a CJK font; this one is in the prefix whatever
    # fontconfig lets wine see.
    cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$WINEPREFIX/drive_c/windows/Fonts/"

    export VANTOREL_WINDOWS_CLIENT_DIR="$VANTOREL_WORK/客户端 c" \
        VANTOREL_WINDOWS_RECORD=$VANTOREL_WORK/record.jsonl
    # A friend takes a seat in each lobby three seconds after it was made: the
    # sessions' lobbies before the practice one are gone by then, and the
    # session waits for them in that one.
    local options=(--friend-joins 3)
    [ "$kind" = no-lockfile ] && options+=(--no-lockfile)
    "$build_dir/tools/simulatedclient/simulated-client" --dir "$VANTOREL_WINDOWS_CLIENT_DIR" \
        --record "$VANTOREL_WINDOWS_RECORD" "${options[@]}" >"$VANTOREL_WORK/client.txt" &
    VANTOREL_PIDS+=($!)
    vantorel_wait_for 10 grep -qx ready "$VANTOREL_WORK/client.txt" \
        || vantorel_fail "the simulated client did not start"
    # The simulated client runs as LeagueClient.exe from that folder, a
    # Linux program that wine does not list. The idle Windows program takes
    # the name (the running client keeps its own file); once it runs, the
    # tests make the lockfile name it (winesession.h).
    cp "$VANTOREL_WINDOWS_IDLE" "$VANTOREL_WINDOWS_CLIENT_DIR/.idle.exe"
    mv -f "$VANTOREL_WINDOWS_CLIENT_DIR/.idle.exe" "$VANTOREL_WINDOWS_CLIENT_DIR/LeagueClient.exe"
    if [ "$kind" = no-lockfile ]; then
        [ ! -e "$VANTOREL_WINDOWS_CLIENT_DIR/lockfile" ] || vantorel_fail "the client keeps a lockfile"
        local ux_pid
        ux_pid=$(sed -n 's/^.*LeagueClientUx\.exe: .* (pid \([0-9]*\))$/\1/p' "$VANTOREL_WORK/client.txt")
        cp "/proc/$ux_pid/cmdline" "$VANTOREL_WORK/ux-arguments" \
            || vantorel_fail "the client's LeagueClientUx.exe does not run"
        cp "$VANTOREL_WINDOWS_IDLE" "$VANTOREL_WINDOWS_CLIENT_DIR/.idle.exe"
        mv -f "$VANTOREL_WINDOWS_CLIENT_DIR/.idle.exe" "$VANTOREL_WINDOWS_CLIENT_DIR/LeagueClientUx.exe"
    fi
}
