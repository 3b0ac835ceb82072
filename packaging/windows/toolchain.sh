#!/usr/bin/env bash
# The Windows toolchain: OpenSSL 3 and Qt 5.15 (qtbase and qtsvg), built for
# 64-bit Windows with Debian's mingw-w64 from Debian's own source packages,
# Debian's patches applied. It lands in a cache folder outside the project,
# named by the versions and a hash of this recipe; a second run finds it and
# builds nothing.
#
#   toolchain.sh            builds what is missing, then prints the folder
#   toolchain.sh --folder   prints the folder, builds nothing
#   toolchain.sh --check    exit status 0 when the folder is complete
#
# The folder holds qt/ (the Qt prefix: Windows DLLs and plugins, Linux moc,
# rcc, uic and qmake) and openssl/ (bin/ with the two DLLs, include/).
# VANTOREL_CACHE moves the cache (default /var/cache/vantorel).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Debian 12's sources. Debian's qtbase carries the patch that lets Qt 5.15
# load OpenSSL 3 (upstream 5.15.8 still looks up functions OpenSSL 3 no
# longer exports).
QTBASE_SOURCE=qtbase-opensource-src=5.15.8+dfsg-11+deb12u3
QTSVG_SOURCE=qtsvg-opensource-src=5.15.8-3
OPENSSL_SOURCE=openssl=3.0.20-1~deb12u2
QT_VERSION=5.15.8
OPENSSL_VERSION=3.0.20

TRIPLE=x86_64-w64-mingw32
# Qt 5.15's sources use std::mutex, which GCC 12's win32 thread model lacks.
PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
          binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
          dpkg-dev make perl python3 xz-utils)

cache=${VANTOREL_CACHE:-/var/cache/vantorel}
recipe_hash=$(cat "$here/toolchain.sh" "$here/wintab.h" | sha256sum | cut -c1-12)
folder=$cache/mingw64-qt$QT_VERSION-openssl$OPENSSL_VERSION-$recipe_hash

case ${1:-} in
    --folder) echo "$folder"; exit 0 ;;
    --check) [ -f "$folder/complete" ]; exit ;;
    "") ;;
    *) echo "usage: $0 [--folder | --check]" >&2; exit 2 ;;
esac

if [ -f "$folder/complete" ]; then
    echo "$folder"
    exit 0
fi

say() { printf '[toolchain %s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }
elapsed() { printf '%d min %02d s' $((SECONDS / 60)) $((SECONDS % 60)); }

mkdir -p "$cache"
# Two runs at once (the tests and a manual build, say) would build into the
# same folders: the second waits for the first, then finds its result.
exec 9>"$cache/.lock"
if ! flock -n 9; then
    say "another build of the toolchain is running; waiting for it"
    flock 9
fi
if [ -f "$folder/complete" ]; then
    echo "$folder"
    exit 0
fi

say "building the Windows toolchain into $folder"
say "Qt $QT_VERSION and OpenSSL $OPENSSL_VERSION from Debian's sources: about 75 minutes on 2 cores, once"

# shellcheck source=../../tools/scripts/setup.sh
. "$here/../../tools/scripts/setup.sh"
vantorel_install "${PACKAGES[@]}"

# apt-get source needs deb-src entries; Debian 12's images ship deb entries only.
if ! apt-cache showsrc "${QTBASE_SOURCE%%=*}" 2>/dev/null | grep -q "^Version: ${QTBASE_SOURCE#*=}\$"; then
    say "adding Debian 12's source archives to apt"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo tee /etc/apt/sources.list.d/vantorel-deb-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    $sudo apt-get update -qq
fi

work=$cache/work-$recipe_hash
rm -rf "$folder"
mkdir -p "$work" "$folder"

# The posix compilers under the plain names that OpenSSL's and Qt's build
# systems call, first on PATH; the system's alternatives stay as they are.
mkdir -p "$work/bin"
for tool in gcc g++; do
    ln -sf "/usr/bin/$TRIPLE-$tool-posix" "$work/bin/$TRIPLE-$tool"
done
export PATH=$work/bin:$PATH
jobs=$(nproc)

# unpack SOURCE=VERSION DIR: the source package with Debian's patches applied.
unpack() {
    local package=${1%%=*} target=$2
    rm -rf "$target"
    (cd "$work" && apt-get source --download-only -qq "$1" >"$work/apt.log" 2>&1) \
        || { cat "$work/apt.log" >&2; say "could not fetch $1 from Debian's archive"; exit 1; }
    # apt has checked the files against the archive's signed index; the
    # .dsc's own signature would need debian-keyring, and is not checked again.
    dpkg-source -x "$work/${package}_${1#*=}.dsc" "$target" >"$work/apt.log" 2>&1 \
        || { cat "$work/apt.log" >&2; say "could not unpack $1"; exit 1; }
}

say "OpenSSL: unpacking ${OPENSSL_SOURCE#*=}"
unpack "$OPENSSL_SOURCE" "$work/openssl"
say "OpenSSL: building the two DLLs ($(elapsed) so far)"
(
    cd "$work/openssl"
    ./Configure mingw64 shared no-tests "--cross-compile-prefix=$TRIPLE-" \
        "--prefix=$folder/openssl" --libdir=lib >"$work/openssl-configure.log" 2>&1
    make build_generated >"$work/openssl-build.log" 2>&1
    make -j"$jobs" libcrypto-3-x64.dll libssl-3-x64.dll >>"$work/openssl-build.log" 2>&1
) || { say "OpenSSL failed; see $work/openssl-*.log"; exit 1; }
mkdir -p "$folder/openssl/bin" "$folder/openssl/include"
cp "$work/openssl/libcrypto-3-x64.dll" "$work/openssl/libssl-3-x64.dll" "$folder/openssl/bin/"
cp -r "$work/openssl/include/openssl" "$folder/openssl/include/"

say "qtbase: unpacking ${QTBASE_SOURCE#*=} ($(elapsed) so far)"
unpack "$QTBASE_SOURCE" "$work/qtbase"
# The tablet headers that Debian's +dfsg tarball drops: Wine's, from
# libwine-dev (only unpacked, not installed), behind the wrapper beside this
# recipe.
(cd "$work" && rm -f libwine-dev_*.deb && apt-get download -qq libwine-dev >"$work/apt.log" 2>&1) \
    || { cat "$work/apt.log" >&2; say "could not fetch libwine-dev"; exit 1; }
rm -rf "$work/libwine-dev"
dpkg-deb -x "$work"/libwine-dev_*.deb "$work/libwine-dev"
wintab=$work/qtbase/src/3rdparty/wintab
mkdir -p "$wintab"
cp "$work/libwine-dev/usr/include/wine/wine/windows/wintab.h" "$wintab/wine-wintab.h"
cp "$work/libwine-dev/usr/include/wine/wine/windows/pktdef.h" "$wintab/pktdef.h"
cp "$here/wintab.h" "$wintab/wintab.h"

say "qtbase: configuring ($(elapsed) so far)"
rm -rf "$work/qtbase-build"
mkdir -p "$work/qtbase-build"
(
    cd "$work/qtbase-build"
    # Core, Gui, Widgets, Network and Test (for the test copy of the
    # program), the Windows platform plugin and styles; OpenSSL opened at
    # run time; everything else off.
    "$work/qtbase/configure" -xplatform win32-g++ -device-option "CROSS_COMPILE=$TRIPLE-" \
        -prefix "$folder/qt" -opensource -confirm-license -release -shared \
        -nomake examples -nomake tests \
        -openssl-runtime "OPENSSL_INCDIR=$folder/openssl/include" \
        -no-opengl -no-direct2d -no-dbus -no-icu \
        -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype \
        -no-feature-sql -no-feature-concurrent -no-feature-xml \
        -no-feature-printer -no-feature-vulkan \
        >"$work/qtbase-configure.log" 2>&1
) || { say "qtbase configure failed; see $work/qtbase-configure.log"; exit 1; }
say "qtbase: building, the long part ($(elapsed) so far)"
(
    cd "$work/qtbase-build"
    make -j"$jobs" >"$work/qtbase-build.log" 2>&1
    make install >"$work/qtbase-install.log" 2>&1
) || { say "qtbase failed; see $work/qtbase-build.log"; exit 1; }

say "qtsvg: unpacking ${QTSVG_SOURCE#*=} and building ($(elapsed) so far)"
unpack "$QTSVG_SOURCE" "$work/qtsvg"
rm -rf "$work/qtsvg-build"
mkdir -p "$work/qtsvg-build"
(
    cd "$work/qtsvg-build"
    "$folder/qt/bin/qmake" "$work/qtsvg/qtsvg.pro" >"$work/qtsvg-build.log" 2>&1
    make -j"$jobs" >>"$work/qtsvg-build.log" 2>&1
    make install >>"$work/qtsvg-build.log" 2>&1
) || { say "qtsvg failed; see $work/qtsvg-build.log"; exit 1; }

cat >"$folder/versions.txt" <<VERSIONS
$QTBASE_SOURCE
$QTSVG_SOURCE
$OPENSSL_SOURCE
$(dpkg-query -W -f='${Package}=${Version}\n' "g++-mingw-w64-x86-64-posix")
built in $(elapsed) on $(nproc) cores, $(date -u +%Y-%m-%dT%H:%MZ)
VERSIONS
touch "$folder/complete"
rm -rf "$work"
say "done in $(elapsed): $folder"
echo "$folder"
