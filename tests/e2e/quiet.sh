#!/usr/bin/env bash
# A normal run as sudo or cron gives it (no XDG_RUNTIME_DIR, no session bus),
# a link clicked whose opener talks on both its streams: the program prints
# nothing, creates no file or folder, and starts no process but the opener
# (libdbus would start a bus of its own with dbus-launch). The opener still
# gets the user's environment, without anything the program set for itself.
# HOME-MODE is the home folder's: 700, a private one (root's), or 755, one
# other users may read, which no runtime folder may be.
#   quiet.sh PROGRAM CLOSE-WINDOW-TOOL [HOME-MODE]
set -euo pipefail
program=$1 close_window=$2 home_mode=${3:-700}
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -m 700 "$work/bin"
mkdir -m "$home_mode" "$work/home"
mkdir "$work/tmp"
# Stand-ins, first on PATH: an opener that writes to both streams and notes
# its start and environment, and a dbus-launch that notes any start.
cat >"$work/bin/xdg-open" <<'OPENER'
#!/bin/sh
echo "opener output: $*"
echo "opener complaint: no method available for opening '$*'" >&2
env >"$OPENER_ENV"
echo "$*" >>"$OPENED_LOG"
OPENER
cat >"$work/bin/dbus-launch" <<'LAUNCHER'
#!/bin/sh
echo "$*" >>"$LAUNCH_LOG"
exit 1
LAUNCHER
chmod +x "$work/bin/xdg-open" "$work/bin/dbus-launch"
: >"$work/opened.log"
: >"$work/launch.log"

start_xserver
# Every process the program starts inherits this mark.
mark="QUIET_RUN_MARK=$work"
# shellcheck disable=SC2016 # the inner shell expands them
start_app env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$work/home" TMPDIR="$work/tmp" PATH="$work/bin:$PATH" "$mark" \
    OPENED_LOG="$work/opened.log" OPENER_ENV="$work/opener.env" LAUNCH_LOG="$work/launch.log" \
    sh -c 'exec "$0" >"$1"' "$program" "$work/app.out"

click_link 0
wait_until 30 test -s "$work/opened.log" || fail "the link opened nothing"
expect_price 125
close_and_expect_clean_exit "$close_window"

for stream in out err; do
    [[ ! -s "$work/app.$stream" ]] || fail "the program's std$stream: $(cat "$work/app.$stream")"
done
for folder in home tmp; do
    made=$(find "$work/$folder" -mindepth 1)
    [[ -z "$made" ]] || fail "created in \$$folder: $made"
done
[[ ! -s "$work/launch.log" ]] || fail "dbus-launch started: $(cat "$work/launch.log")"
marked() { grep -lszxF "$mark" /proc/[0-9]*/environ || true; }
none_marked() { [[ -z "$(marked)" ]]; }
# The opener may still be on its way out.
wait_until 30 none_marked || fail "processes left behind: $(marked | tr '\n' ' ')"
for variable in XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS; do
    ! grep -q "^$variable=" "$work/opener.env" || fail "the opener got $(grep "^$variable=" "$work/opener.env")"
done
echo "PASS"
