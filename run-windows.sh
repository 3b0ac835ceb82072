#!/usr/bin/env bash
# Builds the Windows program on this Linux machine: the folder a Windows user
# unzips (vantorel.exe with Qt, its plugins, OpenSSL 3 and the MinGW runtime
# beside it) and its zip. Builds whatever is missing first, the toolchain
# included: OpenSSL and Qt from Debian's sources, about 75 minutes on 2 cores
# the first time, kept in /var/cache/vantorel afterwards.
#
# The folder's path is the last line of the output. VANTOREL_WINDOWS_BUILD
# moves the build folder (default build-windows).
set -euo pipefail
cd "$(dirname "$0")"

. tools/scripts/setup.sh
vantorel_install   # mingw-w64 among them
toolchain=$(packaging/windows/toolchain.sh)

build=${VANTOREL_WINDOWS_BUILD:-build-windows}
# The test copy of the program is built too (BUILD_TESTING): the tests run it
# under wine. It is not installed.
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DVANTOREL_WINDOWS_TOOLCHAIN="$toolchain" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"

version=$(sed -n 's/^project(Vantorel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
folder=$(realpath -m "$build/vantorel-$version-win64")
rm -rf "$folder"
cmake --install "$build" --prefix "$folder" --strip >/dev/null
(cd "$build" && cpack -G ZIP >/dev/null)
echo "Zip: $folder.zip"
echo "$folder"
