#!/usr/bin/env bash
# The link labels for screen-reader users, over the real accessibility bus:
# on a session bus of its own (dbus-run-session), with accessibility turned
# on as a screen reader does, each link is announced as a link with its
# caption and a Press action, and pressing it opens its address.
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
PATH="$work/bin:$PATH" start_app "$program"

site="http://$shop_host"
/usr/bin/python3 "$(dirname "$0")/atspi_links.py" poster-calculator "$OPENED_LOG" \
    "$site/?ua=100530" "$site/?ua=100531" "$site/prices/kalvestro_poster_price.xls" \
    "$site/prices/poster_catalog.pdf" "$site/?ua=39" "$site/?uid=00065958"
echo "PASS"
