#!/usr/bin/env bash
# Without any display the program says so in one line and ends with status 1,
# without aborting or dumping core.
#   no-display.sh PROGRAM
set -uo pipefail
program=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>"$err" </dev/null
status=$?
if [[ $status -ne 1 ]]; then
    echo "FAIL: status $status, expected 1; stderr:" >&2
    cat "$err" >&2
    exit 1
fi
if [[ $(wc -l <"$err") -ne 1 ]] || ! grep -qi display "$err"; then
    echo "FAIL: expected one line about the display on stderr, got:" >&2
    cat "$err" >&2
    exit 1
fi
echo "PASS: $(cat "$err")"
