#!/usr/bin/env bash
# Installs what is missing, builds, and runs every benchmark: the program
# beside the tools a user would reach for (curl, pgrep, pidof, a bare Qt
# window), one line per figure. Takes a minute or two.
set -euo pipefail
cd "$(dirname "$0")"
. tools/scripts/setup.sh
vantorel_install
vantorel_build build

work=$(mktemp -d -t vantorel-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
build/bench/vantorel-bench "$work"
