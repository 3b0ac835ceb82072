#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in build/, once
# more in build-sanitize/ under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
. tools/scripts/setup.sh
vantorel_install
# The Windows program's session under wine needs the toolchain in its cache,
# Qt WebSockets included.
if ! packaging/windows/toolchain.sh --check; then
    echo "Leaving out the Windows program's session under wine: its toolchain is not built" \
         "(./run-windows.sh builds it once, about an hour on 2 cores, then the program)."
elif ! packaging/windows/qtwebsockets.sh --check; then
    echo "Leaving out the Windows program's session under wine: its Qt WebSockets is not built" \
         "(./run-windows.sh builds it once, a minute or two, then the program)."
fi
vantorel_build build

# The same tests run again below, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: a memory fault, undefined behaviour or a leak
# in any test or program they start fails the run. The benchmarks are not
# needed there, nor the Debian package test (label "package"): it would
# package the instrumented program. That build goes on at the lowest
# priority while the first tests run, which spend most of their time
# waiting on clients, timers and wine; its output is shown if it fails.
sanitize_log=$(mktemp -t vantorel-sanitize-build.XXXXXX)
(nice -n 19 bash -c '. tools/scripts/setup.sh && vantorel_build build-sanitize -DVANTOREL_SANITIZE=ON -DVANTOREL_BUILD_BENCH=OFF' \
    >"$sanitize_log" 2>&1) &
sanitize_build=$!
trap 'kill "$sanitize_build" 2>/dev/null || true; rm -f "$sanitize_log"' EXIT
# Most tests wait on clients, timers and wine far more than they compute:
# they run side by side, one a core. Each sees its own clients alone.
jobs=$(nproc)
tests_status=0
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs" || tests_status=$?
sanitize_status=0
wait "$sanitize_build" || sanitize_status=$?
if [ "$sanitize_status" -ne 0 ]; then
    cat "$sanitize_log"
    echo "The sanitizer build failed." >&2
fi
[ "$tests_status" -eq 0 ] && [ "$sanitize_status" -eq 0 ] || exit 1

ctest --test-dir build-sanitize --output-on-failure --no-tests=error -LE package -j"$jobs"
