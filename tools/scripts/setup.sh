# Shared set-up for the project's commands: installs the Debian packages
# that are missing, then configures and builds. Sourced, not run.

VANTOREL_PACKAGES=(
    cmake make g++ pkg-config
    ccache                         # compiled objects kept between builds and clones
    qtbase5-dev libqt5svg5-dev libssl-dev
    libqt5websockets5-dev          # the client's event stream
    qttools5-dev qttools5-dev-tools  # the translations: Qt5LinguistTools, lupdate and lrelease
    qttranslations5-l10n           # Qt's own Traditional Chinese, embedded with ours
    locales                        # localedef: the wine sessions' zh_CN.UTF-8 locale
    fonts-wqy-microhei
    binutils-mingw-w64-x86-64    # the Windows icon resource test
    g++-mingw-w64-x86-64 wine      # the Windows discovery test, run under wine
    curl procps sysvinit-utils     # the benchmarks' peers: curl, pgrep, pidof
    dpkg-dev desktop-file-utils    # the Debian package and its desktop entry
    xvfb imagemagick               # the Windows program's session: a display, a screenshot
    x11-utils openbox              # xprop: a task bar's strip; a window manager's frame
    nsis                           # the Windows setup program (Debian's NSIS 3, 64-bit stubs included)
    xdotool                        # the setup's test: answers the installed program's windows
)

vantorel_install() {
    local missing=() pkg
    for pkg in "${VANTOREL_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# vantorel_project_version: the version in the top CMakeLists.txt, the one
# the packages are named with. Run from the source folder.
vantorel_project_version() {
    sed -n 's/^project(Vantorel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

# vantorel_build [DIR [CMAKE_ARGUMENT...]]: configures DIR (build by
# default) with the given extra arguments, then builds it.
vantorel_build() {
    local dir=${1:-build}
    [ $# -eq 0 ] || shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo $(vantorel_compiler_launcher) "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}

# vantorel_compiler_launcher: the CMake arguments that put ccache in front of
# the compilers, when it is there.
vantorel_compiler_launcher() {
    command -v ccache >/dev/null || return 0
    echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
}
# ccache takes paths relative to the source folder, so that a fresh clone of
# a version built before, anywhere on this machine, finds its objects in the
# cache and compiles little.
CCACHE_BASEDIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
CCACHE_NOHASHDIR=1
export CCACHE_BASEDIR CCACHE_NOHASHDIR

# vantorel_virtual_display FOLDER [DPI [WIDTHxHEIGHT [TASKBAR]]]: starts Xvfb
# (package xvfb) on a free display number with a screen of that size
# (1280x1024) at DPI dots per inch (96, as a desktop has it) and sets DISPLAY
# to it; VANTOREL_XVFB_PID is its process, for the caller to stop. A task
# bar's strip of TASKBAR pixels at the bottom (none) is kept off the work
# area that a window manager would announce (xprop, package x11-utils), which
# Qt and wine take for the screen's available area. Xvfb writes the number
# into a file in FOLDER once it accepts connections; -noreset keeps the work
# area when the last client leaves.
vantorel_virtual_display() {
    local number_file="$1/display" dpi=${2:-96} size=${3:-1280x1024} taskbar=${4:-0}
    Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp -noreset \
        3>"$number_file" >/dev/null 2>&1 &
    VANTOREL_XVFB_PID=$!
    vantorel_wait_for 10 test -s "$number_file" || { echo "Xvfb did not start." >&2; return 1; }
    export DISPLAY=":$(cat "$number_file")"
    if [ "$taskbar" -gt 0 ]; then
        xprop -root -format _NET_WORKAREA 32c -set _NET_WORKAREA \
            "0,0,${size%x*},$((${size#*x} - taskbar))"
    fi
}

# vantorel_wait_for SECONDS COMMAND...: runs COMMAND every tenth of a
# second until it succeeds; false when it has not within SECONDS.
vantorel_wait_for() {
    local tries=$(($1 * 10)) i
    shift
    for ((i = 0; i < tries; ++i)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
