#!/usr/bin/env bash
# Without Tahoma (the fonts-wine folder hidden in a private mount namespace)
# the program still starts, works and ends cleanly with a substitute font.
#   no-font.sh PROGRAM CLOSE-WINDOW-TOOL
set -euo pipefail
fonts=/usr/share/wine/fonts
if [[ -z "${IN_NAMESPACE:-}" ]]; then
    if ! unshare --mount true 2>/dev/null; then
        echo "SKIP: no private mount namespace here"
        exit 77
    fi
    IN_NAMESPACE=1 exec unshare --mount bash "$0" "$@"
fi
program=$1 close_window=$2
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

if [[ -d $fonts ]]; then
    mkdir "$work/empty"
    mount --bind "$work/empty" "$fonts"
fi
if fc-list : family 2>/dev/null | grep -qi tahoma; then
    echo "SKIP: fontconfig itself knows a Tahoma"
    exit 77
fi

start_xserver
start_app "$program"
expect_price 125
click_material 3
expect_price 400
close_and_expect_clean_exit "$close_window"
echo "PASS"
