#!/usr/bin/env bash
# The window under a real window manager (openbox), which frames it with a
# title bar: the window with its frame is centred on the screen, once, and
# stays where the user moves it; the manager is told it can move, minimize
# and close the window, but neither resize nor maximize it.
#   window-manager.sh PROGRAM CLOSE-WINDOW-TOOL
set -euo pipefail
program=$1 close_window=$2
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

wm_pid=
stop_wm() { if [[ -n "$wm_pid" ]]; then kill "$wm_pid" 2>/dev/null || true; fi; }
trap 'stop_wm; cleanup' EXIT

start_xserver
# No user configuration or session: the manager's own defaults. Openbox
# announces itself on the root window (_NET_SUPPORTING_WM_CHECK) early in
# its start, before it handles any window: a window mapped in between, as
# on a busy machine, was never managed and stayed unmapped. It runs its
# start-up command only once it is ready, and that marks the moment.
HOME="$work" openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_until 60 test -e "$work/wm-ready" || fail "openbox did not start: $(cat "$work/openbox.log")"

start_app "$program"
framed() { xprop -id "$window" -notype _NET_FRAME_EXTENTS | grep -q ' = '; }
wait_until 30 framed || fail "openbox did not frame the window"

# The frame's place and size, from the client area's and the frame's extents.
frame() {
    local info left right top bottom x y
    info=$(xwininfo -id "$window")
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    read -r left right top bottom < <(xprop -id "$window" -notype _NET_FRAME_EXTENTS |
        sed 's/^[^=]*= //; s/,//g')
    echo "$((x - left)) $((y - top)) $((317 + left + right)) $((310 + top + bottom))"
}
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {sub("x", " ", $2); print $2}')
# Twice the frame's centre against twice the screen's: exact, or off by the
# half pixel an odd size leaves.
centred() {
    local x y w h
    read -r x y w h < <(frame)
    local dx=$((2 * x + w - screen_w)) dy=$((2 * y + h - screen_h))
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}
wait_until 30 centred || fail "frame at $(frame) is not centred on ${screen_w}x$screen_h"

read -r _ functions decorations _ < <(xprop -id "$window" -notype _MOTIF_WM_HINTS |
    sed 's/^[^=]*= //; s/,//g')
# Functions: move 4, minimize 8, close 32 (resize would be 2, maximize 16).
((functions == 4 + 8 + 32)) || fail "functions offered: $functions"
# Decorations: no resize handles (4), no maximize box (64).
((!(decorations & 4) && !(decorations & 64))) || fail "decorations: $decorations"

# Moved by the user, the window stays there, through a restore as well.
follow() {
    local info
    info=$(xwininfo -id "$window")
    origin_x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    origin_y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
}
centre=$(frame)
xdotool windowmove "$window" 40 50
moved() { [[ "$(frame)" != "$centre" ]]; }
wait_until 30 moved || fail "the window did not move"
follow
expect_price 125 # the program has handled the move by now
where=$(frame)
! centred || fail "the window went back to the centre"
xdotool windowminimize --sync "$window"
xdotool windowactivate --sync "$window"
# Openbox animates the restore: the window is back once it is where it was.
back() { [[ "$(frame)" == "$where" ]]; }
wait_until 30 back || fail "restored at $(frame), moved to $where"
follow
expect_price 125

close_and_expect_clean_exit "$close_window"
echo "PASS"
