#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in build/, once
# more in build-sanitize/ under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
. tools/scripts/setup.sh
vantorel_install
vantorel_build build
ctest --test-dir build --output-on-failure --no-tests=error

# The same tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer:
# a memory fault, undefined behaviour or a leak in any test or program they
# start fails the run. The benchmarks are not needed there, nor the Debian
# package test (label "package"): it would package the instrumented program.
vantorel_build build-sanitize -DVANTOREL_SANITIZE=ON -DVANTOREL_BUILD_BENCH=OFF
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -LE package
