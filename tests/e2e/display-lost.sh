#!/usr/bin/env bash
# The display going away under the open window: the X server ends, or the
# program's connection is killed off it (xkill). The program ends at once
# with status 1 and one line on standard error: no crash, no core dump.
#   display-lost.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

# A crash would leave a core file in the program's folder where the kernel
# writes one there; the exit status tells in any case.
ulimit -c unlimited 2>/dev/null || true
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

for way in "the X server ends" "xkill"; do
    rm -rf "$work/run"
    mkdir "$work/run"
    start_xserver
    # shellcheck disable=SC2016 # the inner shell expands them
    start_app sh -c 'cd "$1" && exec "$0" >stdout' "$program" "$work/run"
    if [[ $way == xkill ]]; then
        xkill -id "$window" >/dev/null
    else
        stop_xserver
    fi
    wait_until 30 process_gone "$app_pid" || fail "$way: the program is still running"
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    stop_xserver

    lines=$(wc -l <"$work/app.err")
    [[ $status -eq 1 && $lines -eq 1 && ! -s $work/run/stdout ]] ||
        fail "$way: status $status, $lines lines: $(cat "$work/run/stdout" "$work/app.err")"
    grep -q "poster-calculator: потеряно соединение с дисплеем" "$work/app.err" ||
        fail "$way: $(cat "$work/app.err")"
    cores=$(find "$work/run" -name 'core*')
    [[ -z "$cores" ]] || fail "$way: core dumped: $cores"
    echo "ok   $way: $(cat "$work/app.err")"
done
echo "PASS"
