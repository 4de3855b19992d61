#!/usr/bin/env bash
# The calculator as a user meets it: started on an X server, its window and
# icon as the desktop sees them, a material and a format clicked, the price
# read from the box, the window closed.
#   window.sh PROGRAM CLOSE-WINDOW-TOOL ICON-PNG
set -euo pipefail
program=$1 close_window=$2 icon_png=$3
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

start_xserver
start_app "$program"

# Centred on the desktop, at its fixed size.
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {sub("x", " ", $2); print $2}')
[[ $origin_x -eq $(((screen_w - 317) / 2)) && $origin_y -eq $(((screen_h - 310) / 2)) ]] ||
    fail "window at $origin_x,$origin_y is not centred on ${screen_w}x$screen_h"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
{ grep -q "minimum size: 317 by 310" <<<"$hints" && grep -q "maximum size: 317 by 310" <<<"$hints"; } ||
    fail "the window manager may resize the window: $hints"
# Motif hints, which window managers read for the boxes of the title bar:
# minimize (functions 8, decorations 32) but no maximize (16, 64).
read -r _ functions decorations _ < <(xprop -id "$window" -notype _MOTIF_WM_HINTS |
    sed 's/^[^=]*= //; s/,//g')
((functions & 8 && decorations & 32 && !(functions & 16) && !(decorations & 64))) ||
    fail "title bar boxes: $(xprop -id "$window" _MOTIF_WM_HINTS)"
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
click_format 4
expect_price 1450
click_material 0
expect_price НЕТ
click_format 3
expect_price 200

close_and_expect_clean_exit "$close_window"
echo "PASS"
