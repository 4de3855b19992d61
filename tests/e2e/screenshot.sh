#!/usr/bin/env bash
# Takes the picture of the window shown in the README.
#   screenshot.sh PROGRAM OUTPUT.png
set -euo pipefail
program=$1 output=$2
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

# The row of the first material, where the focus frame shows.
first_row() { import -window "$window" -crop 200x24+8+22 +repage "$1"; }
row_changed() { first_row "$work/row.png" && ! compare -metric AE "$work/before.png" "$work/row.png" null:; }

start_xserver
start_app "$program"
expect_price 125
first_row "$work/before.png"
click_material 0 # the focus back on the first choice, as at start
wait_until 30 row_changed || fail "the first material did not take the focus"
xdotool mousemove 0 0
import -window "$window" "$output"
echo "wrote $output"
