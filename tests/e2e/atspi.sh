#!/usr/bin/env bash
# The window for screen-reader users, over the real accessibility bus: on a
# session bus of its own (dbus-run-session), with accessibility turned on as
# a screen reader does, each link is announced as a link with its caption and
# a Press action, and pressing it opens its address; a new price reaches the
# bus as a reader hears it. On Qt 6.8 and later it is Qt's announcement
# (KIND "announcement"); before, a notification shown, named by the price
# (KIND "notification"), whose name can still be read a second later, also
# when prices follow each other faster than a reader reads them. The price
# box then gives a reader the whole price. (Which prices are said, and when,
# is the window scenarios'.)
#   atspi.sh PROGRAM SHOP-HOST KIND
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
program=$1 shop_host=$2 kind=$3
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

# What the listener prints for a price.
heard_line() {
    case $kind in
    announcement) printf 'announcement\tpolite\tЦена: %s' "$1" ;;
    notification) printf '1\tnotification\tЦена: %s' "$1" ;;
    *) fail "unknown kind of announcement: $kind" ;;
    esac
}

# Each row: the group clicked, its item, the price that brings, and whether
# the test then waits until all said so far has been heard ("wait") or goes
# straight on to the next click ("run": clicks back to back, faster than a
# reader asks for what it was told). What must have been heard is counted
# from the listener's start.
cases=(
    "format   0 69  wait"
    "material 1 88  run"
    "material 2 106 run"
    "material 3 138 wait"
)
heard=()
for case in "${cases[@]}"; do
    read -r group item price pace <<<"$case"
    "click_$group" "$item"
    heard+=("$(heard_line "$price")")
    [[ $pace == wait ]] || continue
    want=$(printf '%s\n' listening "${heard[@]}")
    wait_until 20 bash -c '[[ $(cat "$1") == "$2" ]]' - "$work/heard" "$want" ||
        fail "after the price $price, the screen reader heard: $(cat "$work/heard")"
    echo "ok   heard up to: Цена: $price"
done
/usr/bin/python3 "$(dirname "$0")/atspi_price_box.py" poster-calculator "$price"
echo "PASS"
