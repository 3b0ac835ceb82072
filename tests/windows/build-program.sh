#!/usr/bin/env bash
# Builds what the tests of the Windows program run under wine, once for all
# of them: the program as ./run-windows.sh makes it (the folder, the zip and
# the setup, with the driven copy and the probes beside them in the build
# folder), and the idle stand-in for the client's Windows process. A setup
# that cannot be built fails here, and with it the tests that need it.
#
# Usage: build-program.sh <source folder> <Linux build folder>
set -euo pipefail

source_dir=$1
build_dir=$2
. "$source_dir/tests/windows/session.sh"

VANTOREL_WINDOWS_BUILD=$build_dir/windows-program "$source_dir/run-windows.sh"

cmake -S "$source_dir/tests/discovery/windows" -B "$build_dir/windows-idle" --no-warn-unused-cli \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir/windows-idle" --target idle >/dev/null

vantorel_windows_names "$source_dir" "$build_dir"
for built in "$VANTOREL_WINDOWS_FOLDER/vantorel.exe" "$VANTOREL_WINDOWS_SETUP" "$VANTOREL_WINDOWS_DRIVEN" \
             "$VANTOREL_WINDOWS_PROBES/versioninfo.exe" "$VANTOREL_WINDOWS_PROBES/processid.exe" \
             "$VANTOREL_WINDOWS_IDLE"; do
    [ -f "$built" ] || { echo "FAIL: $built was not built" >&2; exit 1; }
done
ls -l "$VANTOREL_WINDOWS_SETUP"
