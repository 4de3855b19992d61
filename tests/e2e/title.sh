#!/usr/bin/env bash
# The window's title as window managers and tools that read only the legacy
# WM_NAME see it, whatever the locale the program was started in: plain C,
# and a Russian locale this system may never have generated.
#   title.sh PROGRAM CLOSE-WINDOW-TOOL
set -euo pipefail
program=$1 close_window=$2
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

title='Калькулятор плакатов на заказ'
start_xserver
for locale in LANG=C LC_ALL=C LC_ALL=ru_RU.UTF-8 LC_ALL=ru_RU.KOI8-R; do
    start_app env -u LANGUAGE -u LC_ALL -u LC_CTYPE -u LANG "$locale" "$program"
    # Read back in UTF-8, whatever the program's own locale.
    name=$(LC_ALL=C.UTF-8 xprop -id "$window" -notype WM_NAME)
    [[ "$name" == "WM_NAME = \"$title\"" ]] || fail "$locale: $name"
    found=$(LC_ALL=C.UTF-8 xdotool search --name "^$title\$" || true)
    [[ "$found" == "$window" ]] || fail "$locale: xdotool search --name found '$found', not $window"
    close_and_expect_clean_exit "$close_window"
done
echo "PASS"
