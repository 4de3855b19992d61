# Shared by the end-to-end tests: a private X server, the calculator started
# on it as a user would, and the mouse and keyboard driven with xdotool.
# Sourced; the caller sets `set -euo pipefail`.

work=$(mktemp -d)
xvfb_pid=
app_pid=

cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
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

# Waits until a command succeeds; the limit only ends a hung test.
wait_for() {
    for _ in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# True when the server holding display $1's lock is ours.
owns_display() {
    [[ "$(tr -d ' \n' </tmp/.X"$1"-lock)" == "$xvfb_pid" ]] && xdpyinfo -display ":$1"
}

# Starts Xvfb on the first display number from 90 up that is free. Tests
# running side by side may try the same number: the server's lock file says
# whose it is.
start_xvfb() {
    for n in $(seq 90 140); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 100); do
            if owns_display "$n" >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            # Lost the race for this number: the server has ended.
            [[ "$(awk '{print $3}' /proc/"$xvfb_pid"/stat 2>/dev/null)" =~ ^[RSD]$ ]] || break
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    done
    fail "no free X display between :90 and :140"
}

# Starts the calculator and sets `window` to its window and `origin_x`,
# `origin_y` to the top-left corner of its client area on the screen.
start_app() {
    "$@" 2>"$work/app.err" &
    app_pid=$!
    wait_for xdotool search --onlyvisible --pid "$app_pid" ||
        fail "no window appeared: $(cat "$work/app.err")"
    window=$(xdotool search --onlyvisible --pid "$app_pid" | head -n1)
    local info
    info=$(xwininfo -id "$window")
    origin_x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    origin_y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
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

# Reads the price box as a user would: select all, copy, paste elsewhere.
read_price() {
    printf 'none' | xclip -i -selection clipboard
    click_at 280 158
    xdotool key ctrl+a ctrl+c
    local text=
    for _ in $(seq 50); do
        text=$(xclip -o -selection clipboard 2>/dev/null) && [[ "$text" != none ]] && break
        sleep 0.1
    done
    printf '%s' "$text"
}

# Waits until the price box shows the expected text.
expect_price() {
    local got=
    for _ in $(seq 20); do
        got=$(read_price)
        [[ "$got" == "$1" ]] && return 0
        sleep 0.1
    done
    fail "price box shows '$got', expected '$1'"
}

# Closes the window as its close box does; the program must end with status 0.
close_and_expect_clean_exit() {
    "$1" "$window"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    [[ $status -eq 0 ]] || fail "the program ended with status $status: $(cat "$work/app.err")"
}
