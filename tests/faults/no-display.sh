#!/usr/bin/env bash
# When the window cannot be opened the program says why in one line on
# standard error and ends with status 1: no crash, no core dump, no
# window-system noise, and each cause named as what it is.
#   no-display.sh PROGRAM
set -uo pipefail
program=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0

check() { # name, words the message must hold, then the environment changes for env(1)
    local name=$1 words=$2
    shift 2
    (ulimit -n "${FD_LIMIT:-1024}" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        "$@" "$program") >"$out/stdout" 2>"$out/stderr" </dev/null
    local status=$?
    local lines
    lines=$(wc -l <"$out/stderr")
    if [[ $status -ne 1 || $lines -ne 1 || -s $out/stdout ]]; then
        echo "FAIL $name: status $status (1 expected), $lines lines on stderr (1 expected)"
        cat "$out/stdout" "$out/stderr"
        failed=1
    elif ! grep -qF "$words" "$out/stderr"; then
        echo "FAIL $name: the message does not say «$words»: $(cat "$out/stderr")"
        failed=1
    else
        echo "ok   $name: $(cat "$out/stderr")"
    fi
}

check "no DISPLAY at all" "нет доступного дисплея"
check "DISPLAY naming no server" "не удалось подключиться к дисплею «:59999»" DISPLAY=:59999
check "WAYLAND_DISPLAY naming no socket" "не удалось подключиться к дисплею «no-such-wayland-socket»" \
    WAYLAND_DISPLAY=no-such-wayland-socket
# A plugin that is not Wayland's: it and the ones there are are named, and
# there is no advice to install Wayland's.
check "a platform plugin that is not installed" "нет модуля Qt «no-such-plugin»; в этой установке Qt есть: " \
    DISPLAY=:59999 QT_QPA_PLATFORM=no-such-plugin
if grep -qF qt6-wayland "$out/stderr" || ! grep -qF "xcb" "$out/stderr"; then
    echo "FAIL an unknown plugin: Wayland's package advised, or the plugins there are not named"
    failed=1
fi
check "a platform plugin asked for without any display" "нет модуля Qt «no-such-plugin»" \
    QT_QPA_PLATFORM=no-such-plugin
check "a framebuffer that does not exist" "/nonexistent/fb0" \
    QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0 DISPLAY=:59999
FD_LIMIT=6 check "no file descriptor left" "Too many open files" DISPLAY=:59999
exit $failed
