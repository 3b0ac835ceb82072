#!/usr/bin/env bash
# Builds the Debian package with cpack, installs it with apt-get as a user
# would (so that its Depends must resolve), checks what it installed, starts
# the installed program, and removes the package again, checking that its
# files are gone. The package is removed on every way out.
#
# Usage: check-deb.sh <build folder>
# Exits 77 (skipped) without root or password-less sudo, on a system without
# dpkg and apt-get, or when vantorel is installed already: the test does not
# replace and then remove someone's own installation.
set -euo pipefail

build_dir=$1

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() {
    echo "[${SECONDS}s] $*"
}

command -v dpkg >/dev/null && command -v apt-get >/dev/null || skip "no dpkg and apt-get here"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || skip "installing a package needs root or password-less sudo"
    as_root=(sudo -n)
fi
is_installed() {
    dpkg-query -W -f='${Status}' vantorel 2>/dev/null | grep -q 'ok installed'
}
is_installed && skip "vantorel is installed already; remove it to run this test"
command -v desktop-file-validate >/dev/null \
    || fail "desktop-file-validate is missing (package desktop-file-utils)"

work=$(mktemp -d /tmp/vantorel-deb.XXXXXX)
# apt-get reads a local package as its own user _apt.
chmod 755 "$work"
installed=0
program=""
cleanup() {
    if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
        kill "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
    fi
    if [ "$installed" = 1 ]; then
        echo "removing the package after a failure"
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get purge -y -q -o DPkg::Lock::Timeout=120 vantorel >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# A test that times out is stopped with a signal; clean up then too.
trap 'exit 1' INT TERM HUP

# Runs a command quietly; on failure shows what it said.
quiet() {
    local log=$work/command.log
    "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "$*"; }
}

step "cpack"
quiet cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work"
debs=("$work"/vantorel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single vantorel_*.deb"
deb=${debs[0]}
[ "$(basename "$deb")" = "vantorel_1.3.0.0_$(dpkg --print-architecture).deb" ] \
    || fail "unexpected package file $(basename "$deb")"

step "apt-get install $(basename "$deb")"
installed=1
quiet "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q -o DPkg::Lock::Timeout=120 "$deb"
is_installed || fail "apt-get succeeded but vantorel is not installed"

step "installed files"
field() {
    dpkg-query -W -f="\${$1}" vantorel
}
[ "$(field Version)" = "1.3.0.0" ] || fail "version is '$(field Version)'"
depends=$(field Depends)
# Loaded at run time, not linked: named by hand. Linked: from dpkg-shlibdeps.
for dependency in libssl3 libqt5svg5 libqt5widgets5 libqt5network5; do
    grep -Eq "(^|, )$dependency( |,|$)" <<<"$depends" \
        || fail "Depends lacks $dependency: $depends"
done
grep -q 'fonts-wqy-microhei' <<<"$(field Recommends)" || fail "no CJK font recommended"

files=(
    /usr/bin/vantorel
    /usr/share/applications/Vantorel.desktop
    /usr/share/icons/hicolor/256x256/apps/vantorel.png
    /usr/share/icons/hicolor/scalable/apps/vantorel.svg
)
listed=$(dpkg -L vantorel)
for file in "${files[@]}"; do
    grep -qx "$file" <<<"$listed" || fail "the package does not list $file"
    [ -f "$file" ] || fail "$file is not installed"
done
[ -x /usr/bin/vantorel ] || fail "/usr/bin/vantorel is not executable"
validation=$(desktop-file-validate /usr/share/applications/Vantorel.desktop 2>&1) \
    && [ -z "$validation" ] || fail "desktop-file-validate: $validation"

# A desktop session uses the xcb platform plugin, which the Qt packages
# bring; it must load there even though this test runs offscreen.
qt_plugins=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt5/plugins
for plugin in platforms/libqxcb.so imageformats/libqsvg.so; do
    [ -f "$qt_plugins/$plugin" ] || fail "no $qt_plugins/$plugin"
    missing=$(ldd "$qt_plugins/$plugin" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$plugin lacks libraries: $missing"
done

step "start /usr/bin/vantorel offscreen"
run_dir=$work/run
mkdir -m 700 "$run_dir"
# The program shows its about box modally before the window and stays in
# it. Once it runs, TLS has been found (libssl is loaded, else it stops
# with its error box) and the style sheet's SVG icons have been drawn
# through the SVG image plugin.
(cd "$run_dir" && exec env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$run_dir" \
    /usr/bin/vantorel) >"$work/stdout.log" 2>"$work/stderr.log" &
program=$!
loaded() {
    grep -q "/$1" "/proc/$program/maps" 2>/dev/null
}
for _ in $(seq 300); do
    kill -0 "$program" 2>/dev/null || break
    loaded libssl.so && loaded libqsvg.so && break
    sleep 0.1
done
if ! kill -0 "$program" 2>/dev/null; then
    status=0
    wait "$program" || status=$?
    cat "$work/stderr.log" >&2
    fail "the program ended at start with status $status"
fi
loaded libssl.so || fail "the program has not loaded libssl"
loaded libqsvg.so || fail "the program has not loaded the SVG image plugin"
sleep 2
kill -0 "$program" 2>/dev/null || fail "the program ended while its about box was up"
# Qt's offscreen platform says this about every window; anything else on
# the error channel (a missing plugin or library, a style sheet that does
# not parse, a TLS warning) is a fault.
unexpected=$(grep -vx 'This plugin does not support propagateSizeHints()' \
    "$work/stderr.log" || true)
[ -z "$unexpected" ] || fail "the program wrote to stderr: $unexpected"
[ ! -s "$work/stdout.log" ] || fail "the program wrote to stdout: $(cat "$work/stdout.log")"
kill "$program"
wait "$program" 2>/dev/null || true
program=""

step "apt-get purge vantorel"
quiet "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get purge -y -q -o DPkg::Lock::Timeout=120 vantorel
installed=0
is_installed && fail "vantorel is still installed after purge"
for file in "${files[@]}"; do
    [ ! -e "$file" ] || fail "$file is left after purge"
done
step "PASS"
