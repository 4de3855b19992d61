#!/usr/bin/env bash
# The link labels clicked for real: each hands its address to the desktop's
# opener (xdg-open, here a stand-in first on PATH that records it). With an
# opener that fails, the window stays usable, and no child is left a zombie.
#   links.sh PROGRAM SHOP-HOST
set -euo pipefail
program=$1 shop_host=$2
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<'OPENER'
#!/bin/sh
printf '%s\n' "$*" >>"$OPENED_LOG"
exit "${OPENER_STATUS:-0}"
OPENER
chmod +x "$work/bin/xdg-open"

site="http://$shop_host"
expected="$site/?ua=100530
$site/?ua=100531
$site/prices/kalvestro_poster_price.xls
$site/prices/poster_catalog.pdf
$site/?ua=39
$site/?uid=00065958"

zombie_children() {
    local pid=$1 stat line state ppid
    for stat in /proc/[0-9]*/stat; do
        read -r line 2>/dev/null <"$stat" || continue
        # Fields after the command name: state, then the parent's pid.
        read -r state ppid _ <<<"${line##*) }"
        [[ "$ppid" == "$pid" && "$state" == Z ]] && echo "${line%% *}"
    done
    return 0
}

opened() { [[ $(wc -l <"$OPENED_LOG") -eq $1 ]]; }

start_xserver
for status in 0 1; do
    export OPENED_LOG="$work/opened-$status.log" OPENER_STATUS=$status
    : >"$OPENED_LOG"
    PATH="$work/bin:$PATH" start_app "$program"

    for i in 0 1 2 3 4 5; do
        click_link "$i"
        wait_until 30 opened $((i + 1)) ||
            fail "after label $((i + 1)) the opener ran $(wc -l <"$OPENED_LOG") times"
    done
    [[ "$(cat "$OPENED_LOG")" == "$expected" ]] ||
        fail "opened (handler status $status):"$'\n'"$(cat "$OPENED_LOG")"

    # Still answering, and the links changed no choice.
    expect_price 125
    click_material 5
    expect_price 575
    zombies=$(zombie_children "$app_pid")
    [[ -z "$zombies" ]] || fail "zombie children of the program: $zombies"

    stop_app
done
echo "PASS"
