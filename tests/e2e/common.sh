# shellcheck shell=bash
# Shared by the end-to-end tests: a private X server, the calculator started
# on it as a user would, and the mouse and keyboard driven with xdotool.
# Sourced; the caller sets `set -euo pipefail`.

# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xserver.sh"

work=$(mktemp -d)
app_pid=

cleanup() {
    if [[ -n "$app_pid" ]]; then kill "$app_pid" 2>/dev/null || true; fi
    stop_xserver
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# The program as a user starts it on X11 at 96 dpi: the clicks below are in
# layout pixels.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts the calculator and, once its window is on screen and drawn, sets
# `window` to it and `origin_x`, `origin_y` to the top-left corner of its
# client area on the screen.
start_app() {
    "$@" 2>"$work/app.err" &
    app_pid=$!
    window=$(wait_for_window "$app_pid") || fail "no window appeared: $(cat "$work/app.err")"
    local info
    info=$(xwininfo -id "$window")
    origin_x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    origin_y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
}

# Ends the calculator and waits until it is gone, so that the next one starts
# on its own.
stop_app() {
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

# Clicks at a point of the window's client area, in 96-dpi layout pixels.
click_at() {
    xdotool mousemove "$((origin_x + $1))" "$((origin_y + $2))" click 1
}

# Where the items and controls stand: from the stored layout, with the radio
# items spread evenly inside their frames (24 px rows from y 14 in the
# material frame, 19 px rows from y 14 in the format frame).
click_material() { click_at 56 $((8 + 14 + 24 * $1 + 12)); }
click_format() { click_at 275 $((8 + 14 + 19 * $1 + 9)); }
click_link() { click_at 48 $((175 + 17 + 19 * $1 + 6)); }

# Reads the price box as a user would: click it, select all, copy.
read_price() {
    copied_text mousemove "$((origin_x + 280))" "$((origin_y + 158))" click 1 key ctrl+a ctrl+c
}

# Waits until the price box shows the expected text.
expect_price() {
    local got='' end=$((SECONDS + 60))
    until got=$(read_price) && [[ "$got" == "$1" ]]; do
        ((SECONDS < end)) || fail "price box shows '$got', expected '$1'"
        sleep 0.1
    done
}

# Closes the window as its close box does; the program must end with status 0.
close_and_expect_clean_exit() {
    "$1" "$window"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    [[ $status -eq 0 ]] || fail "the program ended with status $status: $(cat "$work/app.err")"
}
