#!/usr/bin/env bash
# The real program under Xvfb, its links clicked 100 times with the mouse
# while the default opener never returns: every click reaches the opener, the
# window still answers the keyboard and shows the right price, and no child
# of the program is left as a zombie.
#   hanging-opener.sh PROGRAM
set -euo pipefail
program=$1
clicks=100

# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xserver.sh
source "$(dirname "$0")/../../scripts/lib/xserver.sh"
work=$(mktemp -d)
program_pid=
cleanup() {
    if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
    if [[ -f $work/starts ]]; then
        while read -r pid; do kill -KILL "$pid" 2>/dev/null || true; done <"$work/starts"
    fi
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

cat >"$work/xdg-open" <<'OPENER'
#!/bin/sh
echo $$ >> "$LOG"
exec sleep 100000
OPENER
chmod +x "$work/xdg-open"

PATH="$work:/usr/bin:/bin" LOG="$work/starts" "$program" 2>"$work/stderr" &
program_pid=$!
window=$(wait_for_window "$program_pid") || fail "no window appeared: $(cat "$work/stderr")"

# The first two links in turn (the links frame at 8,175, the labels at 10,17
# and 10,36 inside it): two quick clicks on one link are a double click,
# which opens it once.
for ((i = 0; i < clicks; i++)); do
    xdotool mousemove --window "$window" 40 $((198 + 19 * (i % 2))) click 1
done
all_started() { [[ $(wc -l <"$work/starts") -ge $clicks ]]; }
wait_until 90 all_started || true
started=$(wc -l <"$work/starts" 2>/dev/null || echo 0)
[[ $started -eq $clicks ]] || fail "$started of $clicks clicks reached the opener"

# Still answering: two materials down the list by keyboard, then the price
# box (at 247,148) clicked and its text copied.
xdotool windowfocus --sync "$window"
xdotool key --delay 50 Down Down
price=$(copied_text mousemove --window "$window" 270 158 click 1 key --delay 50 ctrl+a ctrl+c) || true
[[ $price == 275 ]] || fail "price box reads '$price' for laminated film in A2, 275 expected"

zombies=0
for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" || continue
    read -r state parent _ <<<"${line##*) }"
    [[ $parent == "$program_pid" && $state == Z ]] && zombies=$((zombies + 1))
done
[[ $zombies -eq 0 ]] || fail "$zombies zombie children of the program"
kill -0 "$program_pid" || fail "the program is gone"
echo "ok: $clicks clicks reached the hanging opener; window answered (price $price); no zombie"
