#!/usr/bin/env bash
# The program under every limit of address space (ulimit -v) from 60 to 200
# MB in 5 MB steps, in a session with a bus, as a container with tight
# limits gives it: it shows its window and the window works (a click prices
# a material), or it ends at once with one line and status 1. Below the
# limit at which the system's loader can map the program at all, the
# loader's own line (status 127) is what there is to say. It never hangs and
# never crashes. Prints what each limit did.
#   memory-limits.sh PROGRAM
set -euo pipefail
if [[ -z "${IN_SESSION:-}" ]]; then
    if ! command -v dbus-run-session >/dev/null; then
        echo "SKIP: no dbus-run-session here"
        exit 77
    fi
    session=$(mktemp -d)
    mkdir -m 700 "$session/runtime"
    status=0
    HOME=$session XDG_RUNTIME_DIR=$session/runtime IN_SESSION=1 \
        dbus-run-session -- bash "$0" "$@" 2>&1 | grep -v '^dbus-daemon' || status=${PIPESTATUS[0]}
    rm -rf "$session"
    exit $status
fi
program=$1

# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xserver.sh
source "$(dirname "$0")/../../scripts/lib/xserver.sh"
work=$(mktemp -d)
program_pid=
cleanup() {
    if [[ -n $program_pid ]]; then kill -KILL "$program_pid" 2>/dev/null || true; fi
    stop_xserver
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
failed=0
start_xserver

# Ended: gone, or a zombie this shell has not waited for yet.
ended() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
    [[ -z $state || $state == Z ]]
}

for ((mb = 60; mb <= 200; mb += 5)); do
    (
        ulimit -v $((mb * 1024))
        exec "$program"
    ) </dev/null >"$work/out" 2>"$work/err" &
    program_pid=$!
    outcome=
    end=$((SECONDS + 30))
    while [[ -z $outcome ]]; do
        if window=$(drawn_window_of "$program_pid"); then
            outcome=window
        elif ended "$program_pid"; then
            outcome=ended
        elif ((SECONDS >= end)); then
            outcome=hung
        fi
        [[ -n $outcome ]] || sleep 0.05
    done
    case $outcome in
    window)
        # The fourth material in А2 (its row 24 px down from 14 in the frame
        # at 8,8), then the price box at 247,148 read as a user copies it.
        xdotool mousemove --window "$window" 56 106 click 1
        price=$(copied_text mousemove --window "$window" 280 158 click 1 key ctrl+a ctrl+c) || true
        kill "$program_pid"
        wait "$program_pid" 2>/dev/null || true
        if [[ $price == 400 ]]; then
            said="the window works"
        else
            said="FAIL: the window shows '$price' after a click, not 400"
            failed=1
        fi
        ;;
    ended)
        status=0
        wait "$program_pid" || status=$?
        line=$(head -n 1 "$work/err")
        if ((status == 1 || status == 127)) && [[ ! -s $work/out && $(wc -l <"$work/err") -eq 1 ]] &&
            { ((status == 1)) || [[ $line == *"error while loading shared libraries"* ]]; }; then
            said="status $status: $line"
        else
            said="FAIL: status $status$( ((status > 128)) && echo " (signal $((status - 128)))"): $(cat "$work/out" "$work/err")"
            failed=1
        fi
        ;;
    hung)
        kill -KILL "$program_pid"
        wait "$program_pid" 2>/dev/null || true
        said="FAIL: neither a window nor an end in 30 s"
        failed=1
        ;;
    esac
    program_pid=
    echo "$mb MB: $said"
done
exit $failed
