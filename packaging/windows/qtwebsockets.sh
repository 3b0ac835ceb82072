#!/usr/bin/env bash
# Qt WebSockets for the Windows toolchain: the module built for 64-bit
# Windows against the Qt that toolchain.sh keeps in its cache, from Qt's own
# source of it beside this recipe (sources/). A small step of its own, so
# that the hour-long build of qtbase stays valid: the module lands in a
# folder of its own in the same cache, named by a hash of this recipe and of
# the base folder's name, and the base folder is only read. A second run
# finds it and builds nothing.
#
#   qtwebsockets.sh            builds what is missing (the base first), then
#                              prints this step's folder
#   qtwebsockets.sh --folder   prints the folder, builds nothing
#   qtwebsockets.sh --check    exit status 0 when this folder and the base
#                              folder are complete
#
# The folder holds qt/, a Qt prefix with the module alone: bin/ with
# Qt5WebSockets.dll, lib/ with its import library and lib/cmake/Qt5WebSockets,
# include/QtWebSockets and mkspecs/modules. cmake/mingw-w64.cmake finds it
# there beside the base's Qt (-DVANTOREL_WINDOWS_WEBSOCKETS=<folder>).
# VANTOREL_CACHE moves the cache (default /var/cache/vantorel), as it does
# toolchain.sh's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Qt's tag v5.15.8-lts-lgpl of qtwebsockets as `git archive` packs it:
# Debian's source package of the module cannot be had on every machine we
# build on, its binary package is for Linux only.
QT_VERSION=5.15.8
SOURCE=$here/sources/qtwebsockets-$QT_VERSION.tar.xz
SOURCE_SHA256=053fb20849e5721a59fbc25846aa37c8a63a3e63ccffb4ac1dde12632b27ec39

TRIPLE=x86_64-w64-mingw32
PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
          binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
          make perl xz-utils)

cache=${VANTOREL_CACHE:-/var/cache/vantorel}
base=$("$here/toolchain.sh" --folder)
recipe_hash=$({ cat "$here/qtwebsockets.sh"; basename "$base"; } | sha256sum | cut -c1-12)
folder=$cache/mingw64-qtwebsockets$QT_VERSION-$recipe_hash

case ${1:-} in
    --folder) echo "$folder"; exit 0 ;;
    --check) [ -f "$folder/complete" ] && "$here/toolchain.sh" --check; exit ;;
    "") ;;
    *) echo "usage: $0 [--folder | --check]" >&2; exit 2 ;;
esac

# The module is built with the base's qmake, against its QtCore and
# QtNetwork: the base first, built when it is missing.
"$here/toolchain.sh" >/dev/null

if [ -f "$folder/complete" ]; then
    echo "$folder"
    exit 0
fi

say() { printf '[qtwebsockets %s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }
elapsed() { printf '%d min %02d s' $((SECONDS / 60)) $((SECONDS % 60)); }

mkdir -p "$cache"
# Two runs at once would build into the same folders: the second waits for
# the first, then finds its result. A lock file of its own: toolchain.sh
# holds its lock through a whole build of the base.
exec 9>"$cache/.lock-qtwebsockets"
if ! flock -n 9; then
    say "another build of Qt WebSockets is running; waiting for it"
    flock 9
fi
if [ -f "$folder/complete" ]; then
    echo "$folder"
    exit 0
fi

SECONDS=0  # the base's build, if this run made it, is not this step's
say "building Qt WebSockets $QT_VERSION into $folder: a minute or two on 2 cores, once"

# shellcheck source=../../tools/scripts/setup.sh
. "$here/../../tools/scripts/setup.sh"
vantorel_install "${PACKAGES[@]}"

if [ "$(sha256sum <"$SOURCE" | cut -d' ' -f1)" != "$SOURCE_SHA256" ]; then
    say "$SOURCE is not the source this recipe was written for (its SHA-256 differs)"
    exit 1
fi

work=$cache/work-qtwebsockets-$recipe_hash
rm -rf "$work" "$folder"
mkdir -p "$work/bin" "$folder"
log=$work/build.log

# The posix compilers under the plain names that qmake's win32-g++ calls,
# first on PATH, as toolchain.sh builds the base with them.
for tool in gcc g++; do
    ln -sf "/usr/bin/$TRIPLE-$tool-posix" "$work/bin/$TRIPLE-$tool"
done
export PATH=$work/bin:$PATH

tar -C "$work" -xJf "$SOURCE"
src=$work/qtwebsockets-$QT_VERSION
(
    # A git archive lacks the forwarding headers (include/QtWebSockets/...)
    # that Qt's release tarballs carry: the base's syncqt.pl makes them.
    perl "$base/qt/bin/syncqt.pl" -version "$QT_VERSION" -outdir "$src" "$src" >"$log" 2>&1
    mkdir "$work/build"
    cd "$work/build"
    "$base/qt/bin/qmake" "$src/qtwebsockets.pro" >>"$log" 2>&1
    make -j"$(nproc)" >>"$log" 2>&1
    # qmake installs into the prefix the base's qmake was built with, the
    # base folder, which must stay as it is (others build against it, and
    # its name would no longer say what it holds). INSTALL_ROOT puts that
    # path under a folder of ours instead; the module's prefix is then moved
    # out whole, since its CMake files find its DLL, import library and
    # headers relative to themselves. A copy of the whole base prefix with
    # the module in it would do too, but hard links would share the base's
    # files with whatever writes into the copy, and a real copy is 120 MB.
    make install INSTALL_ROOT="$work/root" >>"$log" 2>&1
) || { say "Qt WebSockets failed; see $log"; exit 1; }
mv "$work/root$base/qt" "$folder/qt"
for installed in bin/Qt5WebSockets.dll lib/cmake/Qt5WebSockets/Qt5WebSocketsConfig.cmake; do
    [ -f "$folder/qt/$installed" ] || { say "Qt WebSockets installed no $installed; see $log"; exit 1; }
done

cat >"$folder/versions.txt" <<VERSIONS
qtwebsockets $QT_VERSION, sha256 $SOURCE_SHA256
built against $(basename "$base")
$(dpkg-query -W -f='${Package}=${Version}\n' "g++-mingw-w64-x86-64-posix")
built in $(elapsed) on $(nproc) cores, $(date -u +%Y-%m-%dT%H:%MZ)
VERSIONS
touch "$folder/complete"
rm -rf "$work"
say "done in $(elapsed): $folder"
echo "$folder"
