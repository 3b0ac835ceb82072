#!/usr/bin/env bash
# The setup program under wine: runs tst_windowssetup in a fresh prefix of
# its own, on an X display of its own, beside the simulated client
# (session.sh), with what build-program.sh built: the setup, the folder a
# user unzips (what the install must hold), the driven copy of the program
# and the probes.
#
# Usage: run-setup.sh <source folder> <Linux build folder>
set -euo pipefail

source_dir=$1
build_dir=$2
. "$source_dir/tests/windows/session.sh"
vantorel_windows_session "$source_dir" "$build_dir"

"$build_dir/tests/windows/tst_windowssetup"
