# shellcheck shell=bash
# The one way our tests get a Wayland compositor: a headless Weston of the
# test's own, in the runtime folder $work/runtime, with the packaging
# tests' module (packaging/tests/weston-window-closer.c) that logs each
# window it maps ("window-closer: mapped pid=…"), asks every window to close
# as a user's close box does, and cuts every client's connection, each when
# told through its control pipe. Sourced; the caller has made $work, and its
# EXIT trap calls stop_weston.
#   start_weston SOCKET MODULE   starts it and waits until the module is ready
#   while_weston COMMAND…        runs the command until it succeeds while
#                                Weston runs; the limit only ends a hang
#   mapped_window PID            prints the module's line once Weston has
#                                mapped the process's window
#   close_windows                asks every mapped window to close
#   disconnect_clients           cuts the connection of every client with a window
#   stop_weston                  ends it, if it still runs
#   ended PID                    the process is gone, or a zombie not yet waited for
#   thread_waits PID             prints where each thread of the process waits

weston=
: "${work:?the caller makes its work folder first}"

start_weston() {
    [[ -d $work/runtime ]] || mkdir -m 700 "$work/runtime"
    rm -f "$work/weston.log" "$work/weston.control"
    mkfifo "$work/weston.control"
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" \
        WINDOW_CLOSER_CONTROL="$work/weston.control" \
        weston --backend=headless-backend.so --socket="$1" --idle-time=0 \
        --modules="$(realpath "$2")" --log="$work/weston.log" >/dev/null 2>&1 &
    weston=$!
    while_weston grep -q 'window-closer: ready' "$work/weston.log" ||
        { echo "weston did not start: $(cat "$work/weston.log" 2>/dev/null)"; return 1; }
}

while_weston() {
    for _ in $(seq 600); do
        "$@" 2>/dev/null && return 0
        kill -0 "$weston" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# The module holds its pipe open for reading and writing, so a write does
# not wait; unless Weston has gone, which the limit is for.
tell_weston() { timeout 10 bash -c 'printf %s "$1" >"$2"' - "$1" "$work/weston.control"; }
close_windows() { tell_weston c; }
disconnect_clients() { tell_weston d; }

mapped_window() { grep -F "window-closer: mapped pid=$1 " "$work/weston.log"; }

stop_weston() {
    if [[ -n $weston ]]; then
        kill "$weston" 2>/dev/null || true
        wait "$weston" 2>/dev/null || true
        weston=
    fi
}

ended() { [[ ! "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" =~ ^[RSDT]$ ]]; }

thread_waits() {
    local task
    for task in /proc/"$1"/task/*; do
        echo "thread $(cat "$task/comm" 2>/dev/null): $(awk '{print $3}' "$task/stat" 2>/dev/null)" \
            "in $(cat "$task/wchan" 2>/dev/null)"
    done
}
