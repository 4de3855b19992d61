#!/usr/bin/env bash
# The calculator on a phone's screen and on a desktop's. On 720 × 1440 at a
# scale of 2, 360 device-independent pixels across, the window fills the
# width in its touch layout, fits the height, and a tap on a row prices; on
# 1280 × 1024 it opens at the designed 317 × 310. With SCREENSHOTS=DIR it
# keeps a picture of each there.
#   touch.sh PROGRAM
set -euo pipefail
program=$1
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

window_size() { xwininfo -id "$window" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w, h}'; }
keep_picture() {
    if [[ -n ${SCREENSHOTS:-} ]]; then import -window "$window" "$SCREENSHOTS/$1"; fi
}

# Where the touch layout puts things, in its pixels: material rows of 44
# from 26 down, the price box at 415, all at twice that on the screen.
scale=2
tap_at() { xdotool mousemove "$((origin_x + scale * $1))" "$((origin_y + scale * $2))" click 1; }
tap_material() { tap_at 180 $((26 + 44 * $1 + 22)); }
touch_price_is() {
    [[ $(copied_text mousemove "$((origin_x + scale * 180))" "$((origin_y + scale * 415))" \
        click 1 key ctrl+a ctrl+c) == "$1" ]]
}

start_xserver 720x1440x24
start_app env QT_SCALE_FACTOR=$scale "$program"
read -r width height < <(window_size)
[[ $width -eq 720 && $origin_x -eq 0 && $origin_y -eq 0 ]] ||
    fail "on a phone the window is ${width} wide at $origin_x,$origin_y, not the screen's 720 at 0,0"
((height <= 1440)) || fail "on a phone the window is $height high, more than the screen's 1440"
# One tap where the touch layout puts a row, answered on the screen (the
# price of every choice is the window scenarios').
tap_material 3
wait_until 60 touch_price_is 400 || fail "a tap on the fourth material did not price 400"
# The focus back on the formats, so the picture shows no selected text.
price_box() { import -window "$window" -crop 680x80+20+790 +repage "$1"; }
price_box_changed() { price_box "$work/box.png" && ! compare -metric AE "$work/selected.png" "$work/box.png" null:; }
price_box "$work/selected.png"
xdotool mousemove 0 1439 key shift+Tab
wait_until 60 price_box_changed || fail "the price box kept its selection after Shift+Tab"
keep_picture qt-narrow-screen.png
stop_app
stop_xserver

start_xserver 1280x1024x24
start_app "$program"
read -r width height < <(window_size)
[[ $width -eq 317 && $height -eq 310 ]] || fail "on a desktop the window is ${width}x$height, not 317x310"
expect_price 125 # drawn, for the picture
xdotool mousemove 0 0
keep_picture qt-wide-screen.png
stop_app
echo "PASS"
