#!/usr/bin/env bash
# The built program as a user starts it on an X server: its title and icon
# as the desktop sees them, one click answered with its price in the box,
# and the window closed. (Its frame, its place and the prices of every
# choice are the window scenarios', on X11 too.)
#   window.sh PROGRAM CLOSE-WINDOW-TOOL ICON-PNG
set -euo pipefail
program=$1 close_window=$2 icon_png=$3
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

start_xserver
start_app "$program"

[[ $(xprop -id "$window" -notype _NET_WM_NAME) == *'"Калькулятор плакатов на заказ"' ]] ||
    fail "title: $(xprop -id "$window" _NET_WM_NAME)"

# The icon: 32 x 32, with the same opaque pixels as the picture it is made of.
icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/, /\n/g')
[[ $(sed -n 1,2p <<<"$icon" | tr '\n' ' ') == "32 32 " ]] || fail "no 32x32 window icon"
[[ $(wc -l <<<"$icon") -eq $((2 + 32 * 32)) ]] || fail "the icon is not one 32x32 picture"
shown=$(tail -n +3 <<<"$icon" | awk '$1 >= 16777216' | wc -l)
drawn=$(convert "$icon_png" -alpha extract -depth 8 txt:- | grep -vc '#000000\|^#')
[[ $shown -eq $drawn && $shown -gt 0 ]] || fail "icon has $shown visible pixels, the picture $drawn"

expect_price 125
click_material 3
expect_price 400

close_and_expect_clean_exit "$close_window"
echo "PASS"
