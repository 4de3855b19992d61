#!/usr/bin/env bash
# The program under a tight limit of open files (ulimit -n), from just above
# the least that opens its window: a click on a link still starts the desktop's
# opener with the link's address, and the opener gets no descriptor of the
# program's, only its standard streams: every one the program opens is
# close-on-exec. The program is started with its standard streams alone,
# as from a desktop's menu.
#   few-descriptors.sh PROGRAM RECORD-OPENER
set -euo pipefail
program=$1 recorder=$2

# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xserver.sh
source "$(dirname "$0")/../../scripts/lib/xserver.sh"
work=$(mktemp -d)
program_pid=
cleanup() {
    if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
    stop_xserver
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
fail() {
    echo "FAIL: $*"
    exit 1
}
start_xserver
mkdir "$work/bin"
ln -s "$(realpath "$recorder")" "$work/bin/xdg-open"
export LOG=$work/opened

# Starts the program under a limit of $1 open files, with no descriptor but
# its standard streams.
start_limited() {
    (
        for fd in /proc/$BASHPID/fd/*; do
            fd=${fd##*/}
            if ((fd > 2)); then exec {fd}>&-; fi
        done
        ulimit -n "$1"
        PATH="$work/bin:$PATH" exec "$program"
    ) </dev/null >/dev/null 2>"$work/stderr" &
    program_pid=$!
}
stop() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}

# Ended: gone, or a zombie this shell has not waited for yet.
ended() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
    [[ -z $state || $state == Z ]]
}
# Prints the program's window once it is drawn; fails once the program has
# ended without one, or after a minute.
window_or_end() {
    local end=$((SECONDS + 60)) id
    while ((SECONDS < end)); do
        if id=$(drawn_window_of "$program_pid"); then
            echo "$id"
            return 0
        fi
        ended "$program_pid" && return 1
        sleep 0.05
    done
    return 2
}

# No child of the process has ended without being waited for.
no_zombie_of() {
    ! ps -o stat= --ppid "$1" | grep -q '^Z'
}

least=
for ((limit = 4; limit <= 64; limit++)); do
    start_limited "$limit"
    status=0
    window=$(window_or_end) || status=$?
    stop
    ((status != 2)) || fail "under $limit files the program neither showed its window nor ended"
    if ((status == 0)); then
        least=$limit
        break
    fi
done
[[ -n $least ]] || fail "no limit up to 64 open files opens the window"
echo "the least limit that opens the window: $least"

# The first link, 19 pixels per row from 17 in the links' frame at 8,175.
# At the least limit itself the start-up has one descriptor to spare, and
# whether its threads find it at the same moment is down to timing: the
# checks begin one above.
for limit in $((least + 1)) $((least + 2)) 64; do
    : >"$LOG"
    start_limited "$limit"
    window=$(window_or_end) || fail "under $limit files no window: $(cat "$work/stderr")"
    xdotool mousemove --window "$window" 40 198 click 1
    wait_until 30 grep -q . "$LOG" || fail "under $limit files a link click started no opener"
    IFS=$'\t' read -r address fds <"$LOG"
    [[ $address == http://*/?ua=100530 ]] || fail "under $limit files the opener got '$address'"
    [[ $fds == "0 1 2 3" ]] ||
        fail "under $limit files the opener was started with descriptors $fds, not just 0 1 2 (and 3, its own)"
    # The opener has ended; the program has waited for it.
    wait_until 30 no_zombie_of "$program_pid" || fail "under $limit files the ended opener is left a zombie"
    echo "ok   under $limit files: a link click starts the opener, which gets no descriptor of the program's"
    stop
done
echo "PASS"
