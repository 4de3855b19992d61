#!/usr/bin/env bash
# Takes the picture of the window shown in the README.
#   screenshot.sh PROGRAM OUTPUT.png
set -euo pipefail
program=$1 output=$2
source "$(dirname "$0")/common.sh"

start_xvfb
start_app "$program"
expect_price 125
click_material 0 # the focus back on the first choice, as at start
xdotool mousemove 0 0
import -window "$window" "$output"
echo "wrote $output"
