#!/usr/bin/env bash
# The program starts and shows its window when no Tahoma is to be had. The
# folder holding the free copy is hidden behind an empty one in a private
# mount namespace, so nothing outside this test sees a change.
#   no-tahoma.sh PROGRAM        (needs root for the namespace; else skipped)
set -euo pipefail
program=$1
here=$(dirname "$0")
fonts=/usr/share/wine/fonts
title='Калькулятор плакатов на заказ'

if [[ $(id -u) -ne 0 ]] || ! unshare -m true 2>/dev/null; then
    echo "skipped: a private mount namespace needs root"
    exit 77
fi

# shellcheck source-path=SCRIPTDIR source=xvfb.sh
source "$here/xvfb.sh"
work=$(mktemp -d)
program_pid=
cleanup() {
    if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
start_xvfb
mkdir "$work/empty"

# Inside the namespace: hide the fonts, make sure they are gone, start.
# shellcheck disable=SC2016 # expanded by the inner shell
unshare -m bash -c '
    if [[ -d $1 ]]; then mount --bind "$2" "$1"; fi
    if compgen -G "$1/tahoma*" >/dev/null || fc-list 2>/dev/null | grep -qi tahoma; then
        echo "Tahoma is still there" >&2
        exit 3
    fi
    exec "$3"' _ "$fonts" "$work/empty" "$program" 2>"$work/stderr" &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) || true
if [[ -z $window ]]; then
    echo "FAIL: no window appeared"
    wait "$program_pid" || echo "the program ended with status $?"
    cat "$work/stderr"
    exit 1
fi
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
echo "window $window shown, $geometry"
[[ $geometry == 317x310 ]] || {
    echo "FAIL: window is $geometry, 317x310 expected"
    exit 1
}
# Still running once shown: nothing failed behind the first paint.
sleep 1
kill -0 "$program_pid"
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=
[[ $status -eq 143 ]] || {
    echo "FAIL: ended with status $status on SIGTERM"
    exit 1
}
echo "ok: started and showed its window without Tahoma"
