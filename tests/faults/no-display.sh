#!/usr/bin/env bash
# Without a display the program says so in one line on standard error and
# ends with status 1: no crash, no core dump, no window-system noise.
#   no-display.sh PROGRAM
set -uo pipefail
program=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# A session's private runtime folder, which every Wayland session has: without
# one, the Wayland client library itself complains on standard error, whatever
# the machine running the test has set.
mkdir -m 700 "$out/runtime"
failed=0

check() { # name, then the environment changes for env(1)
    local name=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" \
        >"$out/stdout" 2>"$out/stderr" </dev/null
    local status=$?
    local lines
    lines=$(wc -l <"$out/stderr")
    if [[ $status -ne 1 || $lines -ne 1 || -s $out/stdout ]]; then
        echo "FAIL $name: status $status (1 expected), $lines lines on stderr (1 expected)"
        cat "$out/stdout" "$out/stderr"
        failed=1
    else
        echo "ok   $name: $(cat "$out/stderr")"
    fi
}

check "no DISPLAY at all"
check "DISPLAY naming no server" DISPLAY=:59999
check "WAYLAND_DISPLAY naming no socket" WAYLAND_DISPLAY=no-such-wayland-socket \
    XDG_RUNTIME_DIR="$out/runtime"
exit $failed
