#!/usr/bin/env bash
# The program under every limit of open files (ulimit -n) from 4 to 64: it
# says one line and ends with status 1 (never a signal, a hang or silence),
# or opens its window, where a click on a link still starts the desktop's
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

# Clicks the first link (19 pixels per row from 17 in the links' frame at
# 8,175) and checks that the desktop's opener got its address and no
# descriptor of the program's, and was waited for.
check_link() {
    local limit=$1 window=$2 address fds
    xdotool mousemove --window "$window" 40 198 click 1
    wait_until 30 grep -q . "$LOG" || fail "under $limit files a link click started no opener"
    IFS=$'\t' read -r address fds <"$LOG"
    [[ $address == http://*/?ua=100530 ]] || fail "under $limit files the opener got '$address'"
    [[ $fds == "0 1 2 3" ]] ||
        fail "under $limit files the opener was started with descriptors $fds, not just 0 1 2 (and 3, its own)"
    # The opener has ended; the program has waited for it.
    wait_until 30 no_zombie_of "$program_pid" || fail "under $limit files the ended opener is left a zombie"
}

# At every limit the program either opens a window that works, or says one
# line and ends with status 1; from the least limit that opens it, every
# larger one does.
# A sanitized build's runtime needs two descriptors of its own for its
# checks (it tests memory through a pipe), so its runs start one higher
# (FEW_DESCRIPTORS_FROM, set by the sanitize preset).
least=
for ((limit = ${FEW_DESCRIPTORS_FROM:-4}; limit <= 64; limit++)); do
    : >"$LOG"
    start_limited "$limit"
    outcome=0
    window=$(window_or_end) || outcome=$?
    case $outcome in
    0)
        least=${least:-$limit}
        check_link "$limit" "$window"
        stop
        ;;
    1)
        [[ -z $least ]] || fail "under $limit files no window, though $least files opened one"
        status=0
        wait "$program_pid" || status=$?
        program_pid=
        lines=$(wc -l <"$work/stderr")
        [[ $status -eq 1 && $lines -eq 1 ]] ||
            fail "under $limit files the program ended with status $status, saying: $(cat "$work/stderr")"
        grep -qx 'poster-calculator: .*: Too many open files' "$work/stderr" ||
            fail "under $limit files the program said: $(cat "$work/stderr")"
        ;;
    *) fail "under $limit files the program neither showed its window nor ended" ;;
    esac
done
[[ -n $least ]] || fail "no limit up to 64 open files opens the window"
echo "ok   from ${FEW_DESCRIPTORS_FROM:-4} to $((least - 1)) files one line and status 1; from $least to 64 a window whose links work"
echo "PASS"
