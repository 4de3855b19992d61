#!/usr/bin/env bash
# The Wayland compositor goes away under the open window: it is killed, it
# ends, or it cuts the program's connection as it does to a client it kills.
# Each time the program says so in one line of its own, naming the display,
# and ends with status 1 within a second. The compositor is a headless
# Weston in a runtime folder of its own, with the test module that logs each
# window it maps and cuts connections when told to.
#   wayland-lost.sh PROGRAM WESTON-MODULE
set -euo pipefail
program=$1 module=$2
work=$(mktemp -d)
app=
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/weston.sh
source "$(dirname "$0")/../../scripts/lib/weston.sh"
cleanup() {
    if [[ -n $app ]]; then kill "$app" 2>/dev/null || true; fi
    stop_weston
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
fail() {
    echo "FAIL: $*"
    exit 1
}

socket=wayland-lost-test
for way in "killed:kill -KILL" "ended:kill -TERM" "cut the connection:disconnect_clients"; do
    what=${way%:*} how=${way##*:}
    start_weston "$socket" "$module" || fail "Weston is needed"
    env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY="$socket" \
        QT_QPA_PLATFORM=wayland "$program" >"$work/out" 2>"$work/err" &
    app=$!
    while_weston mapped_window "$app" >/dev/null || fail "no window on Weston: $(cat "$work/err")"

    if [[ $how == kill* ]]; then $how "$weston"; else $how; fi
    start=$(date +%s%N)
    # A second, and no more: checked every hundredth.
    for _ in $(seq 100); do
        ended "$app" && break
        sleep 0.01
    done
    took=$((($(date +%s%N) - start) / 1000000))
    ended "$app" || fail "compositor $what: the program still runs after ${took} ms"
    status=0
    wait "$app" || status=$?
    app=
    stop_weston # a compositor that only cut the connection still runs
    ((status == 1)) || fail "compositor $what: status $status, not 1: $(cat "$work/err")"
    [[ ! -s $work/out && $(wc -l <"$work/err") -eq 1 ]] ||
        fail "compositor $what: not one line: $(cat "$work/out" "$work/err")"
    grep -qF "потеряно соединение с дисплеем «$socket»" "$work/err" ||
        fail "compositor $what: the program said: $(cat "$work/err")"
    echo "ok   compositor $what: within ${took} ms: $(cat "$work/err")"
done
echo "PASS"
