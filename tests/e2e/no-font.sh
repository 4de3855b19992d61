#!/usr/bin/env bash
# Without Tahoma (the fonts-wine folder hidden in a private mount namespace)
# the program still starts, works and ends cleanly with a substitute font.
#   no-font.sh PROGRAM CLOSE-WINDOW-TOOL
set -euo pipefail
if [[ -z "${IN_NAMESPACE:-}" ]]; then
    exec bash "$(dirname "$0")/../fonts/without-tahoma.sh" bash "$0" "$@"
fi
program=$1 close_window=$2
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

start_xserver
start_app "$program"
expect_price 125
click_material 3
expect_price 400
close_and_expect_clean_exit "$close_window"
echo "PASS"
