#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
vantorel_install
vantorel_build build
ctest --test-dir build --output-on-failure --no-tests=error
