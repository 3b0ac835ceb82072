#!/usr/bin/env bash
# Builds the Windows program on this Linux machine: the folder a Windows user
# unzips (vantorel.exe with Qt, its plugins, OpenSSL 3 and the MinGW runtime
# beside it), its zip, and the setup program that installs the same files.
# Builds whatever is missing first, the toolchain included: OpenSSL and Qt
# from Debian's sources, about 75 minutes on 2 cores the first time, then Qt
# WebSockets against it, a minute or two; both kept in /var/cache/vantorel
# afterwards.
#
# The folder's path is the last line of the output. VANTOREL_WINDOWS_BUILD
# moves the build folder (default build-windows).
set -euo pipefail
cd "$(dirname "$0")"

. tools/scripts/setup.sh
vantorel_install   # mingw-w64 among them
toolchain=$(packaging/windows/toolchain.sh)
websockets=$(packaging/windows/qtwebsockets.sh)

# Stripping a Windows program file writes the time into its header. With
# one time for every strip (the last commit's), the folder, the zip and the
# setup hold the same bytes, and a rebuild of a commit the same files.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}

build=${VANTOREL_WINDOWS_BUILD:-build-windows}
# The test copy of the program is built too (BUILD_TESTING), and the small
# programs that read the installed one as Windows does: the tests run them
# under wine. None of them is installed.
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DVANTOREL_WINDOWS_TOOLCHAIN="$toolchain" -DVANTOREL_WINDOWS_WEBSOCKETS="$websockets" \
    -DCMAKE_BUILD_TYPE=Release $(vantorel_compiler_launcher) >/dev/null
cmake --build "$build" -j"$(nproc)"

folder=$(realpath -m "$build/vantorel-$(vantorel_project_version)-win64")
rm -rf "$folder"
cmake --install "$build" --prefix "$folder" --strip >/dev/null
(cd "$build" && cpack -G ZIP >/dev/null)
echo "Zip: $folder.zip"
# The setup program, from the same installed tree (NSIS, package nsis).
# CPack keeps makensis's own words in a log: shown when it fails.
if ! (cd "$build" && cpack -G NSIS >/dev/null); then
    tail -n 20 "$build"/_CPack_Packages/*/NSIS/NSISOutput.log >&2 || true
    exit 1
fi
echo "Setup: $folder-setup.exe"
echo "$folder"
