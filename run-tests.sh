#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in build/, once
# more in build-sanitize/ under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
. tools/scripts/setup.sh
vantorel_install
# The Windows program's session under wine needs the toolchain in its cache.
if ! packaging/windows/toolchain.sh --check; then
    echo "Leaving out the Windows program's session under wine: its toolchain is not built" \
         "(./run-windows.sh builds it once, about an hour on 2 cores, then the program)."
fi
vantorel_build build
ctest --test-dir build --output-on-failure --no-tests=error

# The same tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer:
# a memory fault, undefined behaviour or a leak in any test or program they
# start fails the run. The benchmarks are not needed there, nor the Debian
# package test (label "package"): it would package the instrumented program.
vantorel_build build-sanitize -DVANTOREL_SANITIZE=ON -DVANTOREL_BUILD_BENCH=OFF
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -LE package
