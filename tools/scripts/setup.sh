# Shared set-up for the project's commands: installs the Debian packages
# that are missing, then configures and builds. Sourced, not run.

VANTOREL_PACKAGES=(
    cmake make g++ pkg-config
    qtbase5-dev libqt5svg5-dev libssl-dev
    fonts-wqy-microhei
    binutils-mingw-w64-x86-64    # the Windows icon resource test
    g++-mingw-w64-x86-64 wine      # the Windows discovery test, run under wine
    curl procps sysvinit-utils     # the benchmarks' peers: curl, pgrep, pidof
    dpkg-dev desktop-file-utils    # the Debian package and its desktop entry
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

# vantorel_build [DIR [CMAKE_ARGUMENT...]]: configures DIR (build by
# default) with the given extra arguments, then builds it.
vantorel_build() {
    local dir=${1:-build}
    [ $# -eq 0 ] || shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}
