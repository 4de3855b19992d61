#!/usr/bin/env bash
# The window for screen-reader users, over the real accessibility bus: on a
# session bus of its own (dbus-run-session), with accessibility turned on as
# a screen reader does, each link is announced as a link with its caption and
# a Press action, and pressing it opens its address; each click that changes
# the price shows one notification named by the new price (what Orca speaks
# wherever the focus is), and starting the window shows none.
#   atspi.sh PROGRAM SHOP-HOST
set -euo pipefail
if [[ -z "${IN_SESSION:-}" ]]; then
    if ! command -v dbus-run-session >/dev/null || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
        echo "SKIP: no dbus-run-session or pyatspi here"
        exit 77
    fi
    # The buses and the services they start keep their files in a home and
    # a runtime folder of their own, removed afterwards.
    session=$(mktemp -d)
    mkdir -m 700 "$session/runtime"
    status=0
    HOME=$session XDG_RUNTIME_DIR=$session/runtime IN_SESSION=1 \
        dbus-run-session -- bash "$0" "$@" || status=$?
    rm -rf "$session"
    exit $status
fi
program=$1 shop_host=$2
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<'OPENER'
#!/bin/sh
printf '%s\n' "$*" >>"$OPENED_LOG"
OPENER
chmod +x "$work/bin/xdg-open"
export OPENED_LOG="$work/opened.log"
: >"$OPENED_LOG"

start_xserver
# What a screen reader does when it starts: the accessibility bus is
# started on demand, and told that assistive technology is listening.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null
# A listener for notifications, there before the program starts; it runs
# until it is ended, so it is ended before the shared clean-up waits.
/usr/bin/python3 "$(dirname "$0")/atspi_notifications.py" >"$work/heard" 2>&1 &
listener_pid=$!
trap 'kill "$listener_pid" 2>/dev/null; cleanup' EXIT
wait_until 30 grep -qx listening "$work/heard" || fail "the listener did not start: $(cat "$work/heard")"
PATH="$work/bin:$PATH" start_app "$program"

site="http://$shop_host"
/usr/bin/python3 "$(dirname "$0")/atspi_links.py" poster-calculator "$OPENED_LOG" \
    "$site/?ua=100530" "$site/?ua=100531" "$site/prices/kalvestro_poster_price.xls" \
    "$site/prices/poster_catalog.pdf" "$site/?ua=39" "$site/?uid=00065958"

# Each click, then what must have been heard since the listener started:
# the window's start and the links said nothing.
heard=()
expect_heard() {
    heard+=("$(printf '1\tnotification\tЦена: %s' "$1")")
    local want
    want=$(printf '%s\n' listening "${heard[@]}")
    wait_until 20 bash -c '[[ $(cat "$1") == "$2" ]]' - "$work/heard" "$want" ||
        fail "after the price $1, the screen reader heard: $(cat "$work/heard")"
    echo "ok   heard: Цена: $1"
}
click_material 3
expect_heard 400
click_format 4
expect_heard 1450
click_material 0
expect_heard НЕТ
click_format 0
expect_heard 69
echo "PASS"
