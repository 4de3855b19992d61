# shellcheck shell=bash
# The one way our tests and the benchmark get an X server, and the waits that
# go with it. Sourced; the caller calls stop_xserver from its EXIT trap.
#
#   start_xserver [SCREEN [PREFIX...]]  a private Xvfb (SCREEN as -screen takes
#                                       it, 1024x768x24 by default), started
#                                       through PREFIX (e.g. nice) if given;
#                                       exports DISPLAY once the server answers
#   stop_xserver                        ends it by its process id
#   wait_until SECONDS COMMAND...       runs COMMAND until it succeeds
#   wait_for_window PID [SECONDS]       prints the window of process PID once
#                                       it is on screen and has drawn itself
#   copied_text XDOTOOL-ARGUMENT...     prints what the program copies to the
#                                       clipboard when xdotool does this
#
# The server is started with
# - -displayfd: it takes the first display number it can really listen on and
#   writes it back once it accepts clients. Looking for free lock files in /tmp
#   is not enough: runs with separate /tmp folders (mount namespaces) still
#   share the abstract socket names, and both could pick the same number.
# - -noreset: by default the server resets when its last client leaves, and a
#   program started again at that moment finds no display.
# - -nolisten tcp: nothing outside this machine talks to it.
# - -br: a black root, so a window that has drawn nothing yet is one flat
#   colour (see window_drawn).
# It also gets SIGTERM when the shell that started it dies, so that even a
# shell killed outright, where no trap runs, leaves no server behind.
#
# The time limits of the waits only end a test that hangs; they are generous
# because the machines running the tests are often busy with other work.

xserver_pid=
xserver_dir=

# Runs a command (quietly) until it succeeds, for at most SECONDS.
wait_until() {
    local end=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
}

# shellcheck disable=SC2120 # both arguments are optional
start_xserver() {
    local screen=${1:-1024x768x24}
    (($# == 0)) || shift
    xserver_dir=$(mktemp -d)
    mkfifo "$xserver_dir/displayfd"
    setpriv --pdeathsig TERM "$@" Xvfb -displayfd 3 -noreset -nolisten tcp -br \
        -screen 0 "$screen" 3>"$xserver_dir/displayfd" >"$xserver_dir/log" 2>&1 &
    xserver_pid=$!
    # The server writes its display number once it is ready for clients, and
    # closes the pipe unwritten if it fails to start.
    local number=
    read -r -t 60 number <"$xserver_dir/displayfd" || true
    if [[ ! $number =~ ^[0-9]+$ ]] ||
        ! DISPLAY=:$number wait_until 30 xdpyinfo; then
        echo "the X server did not start: $(cat "$xserver_dir/log")" >&2
        stop_xserver
        return 1
    fi
    export DISPLAY=:$number
}

stop_xserver() {
    if [[ -n $xserver_pid ]]; then
        kill "$xserver_pid" 2>/dev/null || true
        wait "$xserver_pid" 2>/dev/null || true
        xserver_pid=
    fi
    if [[ -n $xserver_dir ]]; then
        rm -rf "$xserver_dir"
        xserver_dir=
    fi
}

# True when window $1 is viewable and has drawn: a window that has not drawn
# yet shows the black root through it, one colour only.
window_drawn() {
    local colours
    colours=$(import -window "$1" -format %k info: 2>/dev/null) || return 1
    [[ $colours =~ ^[0-9]+$ ]] && ((colours > 1))
}

# Prints the first drawn window on screen of process $1.
drawn_window_of() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        if window_drawn "$id"; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

wait_for_window() {
    local pid=$1 end=$((SECONDS + ${2:-60})) id
    until id=$(drawn_window_of "$pid"); do
        # A program that has ended will show nothing any more.
        ((SECONDS < end)) && kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    echo "$id"
}

clipboard_holds() {
    [[ $(timeout 10 xclip -o -selection clipboard 2>/dev/null) == "$1" ]]
}

process_gone() {
    ! kill -0 "$1" 2>/dev/null
}

# A stand-in of ours owns the clipboard first, and ends as soon as another
# client takes the clipboard over. What is read after it has ended is the
# program's copy, never one left from an earlier copy, and never read before
# the program has answered the keys.
copied_text() {
    local placeholder='(nothing copied)' holder
    printf '%s' "$placeholder" | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
    holder=$!
    if ! wait_until 30 clipboard_holds "$placeholder"; then
        kill "$holder" 2>/dev/null || true
        wait "$holder" 2>/dev/null || true
        return 1
    fi
    xdotool "$@"
    if ! wait_until 30 process_gone "$holder"; then
        kill "$holder" 2>/dev/null || true
        wait "$holder" 2>/dev/null || true
        return 1
    fi
    wait "$holder" 2>/dev/null || true
    timeout 10 xclip -o -selection clipboard
}
