#!/usr/bin/env bash
# The window scenarios, built as a Windows program, under Wine on a private
# X server and in a private Wine prefix.
#   on-wine.sh 32|64 EXE [--dpi=N] [GTEST-ARGUMENT...]
# With --dpi=N (handed on to the scenarios as well), Wine's screen has that
# density.
# A host that cannot run 32-bit x86 code has no 32-bit Wine: there the
# 32-bit run ends with status 77, skipped, and says why.
set -euo pipefail
bits=$1 exe=$(realpath "$2")
shift 2
lib=$(dirname "$0")/../../scripts/lib

# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/ia32.sh
source "$lib/ia32.sh"
skip_unless_runs "$bits"

# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xserver.sh
source "$lib/xserver.sh"
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/wine.sh
source "$lib/wine.sh"
trap 'stop_wine; stop_xserver' EXIT
trap 'exit 143' TERM INT

start_xserver
start_wine "$bits"
for arg in "$@"; do
    if [[ $arg == --dpi=* ]]; then
        wine_dpi "${arg#--dpi=}"
    fi
done
"$wine" "$exe" "$@"
