# shellcheck shell=bash
# Sourced by the fault scripts: starts a private Xvfb on the first free display
# from $FAULT_DISPLAY (default 101) on, exports DISPLAY, and stops it on exit.

start_xvfb() {
    local n=${FAULT_DISPLAY:-101}
    local last=$((n + 40))
    for ((; n <= last; n++)); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 100); do
            # Ours only if the server holding the lock is the one we started:
            # a test running beside this one may have taken the same number.
            if [[ -S /tmp/.X11-unix/X$n && $(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null) == "$xvfb_pid" ]]; then
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    done
    echo "no free X display from ${FAULT_DISPLAY:-101} on" >&2
    return 1
}

stop_xvfb() {
    if [[ -n ${xvfb_pid:-} ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
