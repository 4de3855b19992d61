#!/usr/bin/env bash
# A runtime folder that is not the user's own, as su leaves it (another
# user's), or one anyone may write, or a file: the program prints nothing and
# leaves nothing behind, in the temporary folder, the home folder or that
# folder, whether it is closed or ended by SIGTERM at any moment of its
# start; and the opener still gets the variable as the session set it.
#   borrowed-runtime.sh PROGRAM CLOSE-WINDOW-TOOL
set -euo pipefail
program=$1 close_window=$2
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -m 700 "$work/bin"
cat >"$work/bin/xdg-open" <<'OPENER'
#!/bin/sh
env >"$OPENER_ENV"
echo "$*" >>"$OPENED_LOG"
OPENER
chmod +x "$work/bin/xdg-open"
# A home other users may read, which no runtime folder may be: the start-up
# has to make a folder of its own.
mkdir -m 755 "$work/home"
mkdir "$work/tmp"
start_xserver

# The program with the folders above; XDG_RUNTIME_DIR=… goes first.
run=(env HOME="$work/home" TMPDIR="$work/tmp" PATH="$work/bin:$PATH"
    OPENED_LOG="$work/opened.log" OPENER_ENV="$work/opener.env")
nothing_left() { # what
    local made
    made=$(find "$work/tmp" "$work/home" -mindepth 1)
    [[ -z $made ]] || fail "$1: left behind: $made"
    if [[ -d $runtime ]]; then
        made=$(find "$runtime" -mindepth 1)
        [[ -z $made ]] || fail "$1: made in the runtime folder: $made"
    fi
}

kinds=("a folder anyone may write" "a file")
if mkdir -m 700 "$work/others" && chown nobody "$work/others" 2>/dev/null &&
    [[ $(stat -c %u "$work/others") != "$(id -u)" ]]; then
    kinds+=("another user's folder")
else
    echo "note: no other user's folder can be made here; that case is left out"
fi
for kind in "${kinds[@]}"; do
    case $kind in
    "a folder anyone may write") runtime=$work/shared && mkdir -m 777 "$runtime" ;;
    "a file") runtime=$work/file && : >"$runtime" ;;
    *) runtime=$work/others ;;
    esac
    : >"$work/opened.log"
    start_app "${run[@]}" XDG_RUNTIME_DIR="$runtime" "$program"
    click_link 0
    wait_until 30 test -s "$work/opened.log" || fail "$kind: the link opened nothing"
    close_and_expect_clean_exit "$close_window"
    [[ ! -s $work/app.err ]] || fail "$kind: the program said: $(cat "$work/app.err")"
    nothing_left "$kind"
    grep -qxF "XDG_RUNTIME_DIR=$runtime" "$work/opener.env" ||
        fail "$kind: the opener got $(grep XDG_RUNTIME_DIR "$work/opener.env" || echo no XDG_RUNTIME_DIR)"
    echo "ok   $kind: quiet, nothing left, the opener got the session's variable"
done

# SIGTERM at every moment of the start, up to a window on screen.
is_program() { [[ $(readlink "/proc/$1/exe") == "$(realpath "$program")" ]]; }
runtime=$work/shared
for delay in 0 0.005 0.01 0.02 0.04 0.06 0.08 0.1 0.15 0.2 0.3 0.5; do
    "${run[@]}" XDG_RUNTIME_DIR="$runtime" "$program" 2>"$work/app.err" &
    app_pid=$!
    # Counted from the program's own start: a signal sent before the shell's
    # fork has become the program would reach a copy of this shell.
    wait_until 30 is_program "$app_pid" || fail "the program did not start"
    sleep "$delay"
    kill -TERM "$app_pid" || fail "the program ended before SIGTERM after ${delay}s: $(cat "$work/app.err")"
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    ((status == 143)) || fail "SIGTERM after ${delay}s: status $status, not 143: $(cat "$work/app.err")"
    [[ ! -s $work/app.err ]] || fail "SIGTERM after ${delay}s: the program said: $(cat "$work/app.err")"
    nothing_left "SIGTERM after ${delay}s"
done
echo "ok   SIGTERM at any moment of the start: nothing left"
echo "PASS"
