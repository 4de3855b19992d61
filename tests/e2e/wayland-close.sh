#!/usr/bin/env bash
# The user closes the window on Wayland, the way its close box does (the
# compositor asks the window to close), right after it shows, again and
# again, while both cores are busy: each time the program ends within a few
# seconds, with status 0, saying nothing. Qt 6.4 could deadlock as it
# closed its Wayland connection, now and then, and more often under load.
#   wayland-close.sh PROGRAM WESTON-MODULE [RUNS]
set -euo pipefail
program=$1 module=$2 runs=${3:-16}
work=$(mktemp -d)
app=
busy=()
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/weston.sh
source "$(dirname "$0")/../../scripts/lib/weston.sh"
cleanup() {
    if [[ -n $app ]]; then kill -KILL "$app" 2>/dev/null || true; fi
    if ((${#busy[@]})); then kill "${busy[@]}" 2>/dev/null || true; fi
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

socket=wayland-close-test-$$
start_weston "$socket" "$module" || fail "Weston is needed"
for _ in 1 2; do
    (while :; do :; done) &
    busy+=($!)
done
for run in $(seq "$runs"); do
    env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY="$socket" \
        QT_QPA_PLATFORM=wayland "$program" >"$work/out" 2>"$work/err" &
    app=$!
    while_weston mapped_window "$app" >/dev/null || fail "run $run: no window on Weston: $(cat "$work/err")"
    close_windows
    for _ in $(seq 500); do
        ended "$app" && break
        sleep 0.01
    done
    if ! ended "$app"; then
        thread_waits "$app"
        fail "run $run: the program still runs 5 s after its window was closed"
    fi
    status=0
    wait "$app" || status=$?
    app=
    ((status == 0)) || fail "run $run: status $status after the window was closed: $(cat "$work/err")"
    [[ ! -s $work/out && ! -s $work/err ]] ||
        fail "run $run: the program said: $(cat "$work/out" "$work/err")"
done
echo "PASS: closed $runs times, each ended with status 0 and said nothing"
