# Wine for the tests that run Windows programs: a prefix of their own, and
# its clean-up. Sourced, not run.

# vantorel_wine_prefix FOLDER: makes a 64-bit prefix in FOLDER/prefix and
# exports what wine needs to use it: no prompts for Mono or Gecko, no debug
# chatter, and nothing written outside the prefix (no menu entries for the
# shortcuts that programs make, see also below).
vantorel_wine_prefix() {
    export WINEPREFIX=$1/prefix WINEARCH=win64 WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # Making a prefix has failed once in dozens of runs with "could not load
    # kernel32.dll" and worked when tried again: a set-up step, so it gets
    # one more try on a clean prefix. Nothing that is checked is retried.
    if ! wineboot -i >"$1/wineboot.log" 2>&1; then
        cat "$1/wineboot.log" >&2
        echo "wineboot -i failed; trying once more on a new prefix" >&2
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
        rm -rf "$WINEPREFIX"
        wineboot -i >"$1/wineboot.log" 2>&1 || { cat "$1/wineboot.log" >&2; return 1; }
    fi
    # Wine links the user's Desktop, Documents and the like to the Linux
    # home folder, where a setup's desktop shortcut would land. The prefix
    # gets folders of its own, as on Windows.
    local link
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$link" ]; then
            rm "$link" && mkdir "$link"
        fi
    done
}

# vantorel_wine_stop: stops the prefix's wine server and what runs in it.
vantorel_wine_stop() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    # Debian's wine keeps its server's socket in a folder of its own under
    # the temporary folder, named in the prefix; the server leaves it behind.
    local server_dir=""
    [ -r "$WINEPREFIX/wineserver" ] && server_dir=$(cat "$WINEPREFIX/wineserver")
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    case $server_dir in
        wine-??????) rm -rf "${TMPDIR:-/tmp}/$server_dir" ;;
    esac
}

# vantorel_wine_work FOLDER: on exit, or when a signal stops the caller (a
# test that times out), stops the processes in VANTOREL_PIDS, which the
# caller adds what it starts in the background to, then wine, and removes
# FOLDER.
vantorel_wine_work() {
    VANTOREL_WORK=$1
    VANTOREL_PIDS=()
    trap _vantorel_wine_clean_up EXIT
    trap 'exit 1' INT TERM HUP
}

_vantorel_wine_clean_up() {
    local pid
    for pid in "${VANTOREL_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    vantorel_wine_stop
    wait 2>/dev/null || true
    rm -rf "$VANTOREL_WORK"
}

vantorel_fail() {
    echo "FAIL: $*" >&2
    exit 1
}
