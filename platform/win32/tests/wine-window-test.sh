#!/usr/bin/env bash
# What only the shipped Windows program itself shows, run under Wine on a
# virtual X display; the window scenarios (tests/scenarios/,
# scenarios_on_wine32 and scenarios_on_wine64) play on the same backend
# everything a user does and sees of the window, its frame, place, prices
# and what screen readers hear. Here: the exe starts and its window appears
# under its title; a click on a list is answered with its price; a click on
# a link reaches the browser through the shell, page and file addresses
# alike; screen readers meet the links as links and can open one; no radio
# item's text is cut off at its row's end in the fonts Wine draws; Alt+F4
# ends the program cleanly; and at 144 dpi the exe draws at the screen's own
# density, as its manifest asks.
#   wine-window-test.sh 32|64 EXE PROBE SITE
# SITE is the shop's base address the links start with. With SCREENSHOTS=DIR
# the window as it first appears is kept there, at 96 and at 144 dpi. A host
# that cannot run 32-bit code at all skips the 32-bit run (status 77).
set -euo pipefail
bits=$1 exe=$(realpath "$2") probe=$(realpath "$3") site=$4
title="Калькулятор плакатов на заказ"
lib=$(dirname "$0")/../../../scripts/lib

# shellcheck source-path=SCRIPTDIR source=../../../scripts/lib/ia32.sh
source "$lib/ia32.sh"
skip_unless_runs "$bits"

# shellcheck source-path=SCRIPTDIR source=../../../scripts/lib/xserver.sh
source "$lib/xserver.sh"
# shellcheck source-path=SCRIPTDIR source=../../../scripts/lib/wine.sh
source "$lib/wine.sh"
work=$(mktemp -d)
app_pid=""
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
    stop_wine
    stop_xserver
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

start_xserver
start_wine "$bits"

# The browser Wine hands web addresses to: one that writes them down.
cat >"$work/browser" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
SCRIPT
chmod +x "$work/browser"
"$wine" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$work/browser" /f \
    >/dev/null 2>&1

"$wine" "$exe" >/dev/null 2>&1 &
app_pid=$!

# The window and its controls, one per line: class, text, rect and the
# role screen readers are given.
snapshot() { timeout 90 "$wine" "$probe" "$title" 60 >"$work/controls" 2>/dev/null || true; }
column() { awk -F'\t' -v c="$1" -v t="$2" -v f="$3" '$1 == c && $2 == t {print $f; exit}' "$work/controls"; }
price() { awk -F'\t' '$1 == "Edit" {print $2; exit}' "$work/controls"; }
centre() {
    local left top right bottom
    read -r left top right bottom <<<"$(column "$1" "$2" 3)"
    [[ -n $bottom ]] || return 1
    echo $(((left + right) / 2)) $(((top + bottom) / 2))
}
# "WxH+X+Y" of a control, for a screenshot of just that control.
area() {
    local left top right bottom
    read -r left top right bottom <<<"$(column "$1" "$2" 3)"
    echo "$((right - left))x$((bottom - top))+$left+$top"
}
size_of() {
    local left top right bottom
    read -r left top right bottom <<<"$(column "$1" "$2" 3)"
    echo $((right - left)) $((bottom - top))
}
click() { # class, text
    local x y
    read -r x y <<<"$(centre "$1" "$2")"
    [[ -n $y ]] || { fail "no control $1 '$2'"; return; }
    xdotool mousemove "$x" "$y" click 1
}
# The addresses the browser was given, in order; each call expects one more.
browser_opened() { [[ -f $work/opened ]] && (($(wc -l <"$work/opened") >= $1)); }
opened=0
expect_opened() { # address, what was done
    local got
    opened=$((opened + 1))
    wait_until 60 browser_opened "$opened" || true
    got=$(sed -n "${opened}p" "$work/opened" 2>/dev/null)
    [[ $got == "$1" ]] || fail "$2 sent '$got' to the browser"
}
# No radio item's text is cut off at its row's end: whatever font Wine
# substitutes, the last pixels of each row are the background's. A window
# still being drawn shows the black root there, so a cut is only reported
# once it has stayed for a minute.
cut_item() { # prints the first item whose row ends in text
    local item left top right bottom dark
    while IFS=$'\t' read -r item left top right bottom; do
        dark=$(import -window root -crop "2x$((bottom - top))+$((right - 2))+$top" -depth 8 txt:- |
            awk -F'[(),]+' 'NR > 1 && $3 < 128 && $4 < 128 && $5 < 128 {n++} END {print n + 0}')
        ((dark == 0)) || { echo "$item"; return; }
    done < <(awk -F'\t' '$1 == "Button" && $2 !~ /^ / {
                 split($3, r, " "); print $2 "\t" r[1] "\t" r[2] "\t" r[3] "\t" r[4] }' "$work/controls")
}
no_item_cut() { [[ -z $(cut_item) ]]; }
check_items_fit() { # when
    wait_until 60 no_item_cut || fail "$1, the text of '$(cut_item)' is cut off at its row's end"
}
# First appearance, and one choice the program answers with its price.
snapshot
if ! grep -q . "$work/controls"; then
    echo "FAIL: the window '$title' did not appear"
    exit 1
fi
check_items_fit "at start"
if [[ -n ${SCREENSHOTS:-} ]]; then
    import -window root -crop "$(area Window "$title")" "$SCREENSHOTS/window-96dpi.png"
fi
click Button "Самоклеющаяся пленка"
end=$((SECONDS + 60))
until snapshot && [[ $(price) == 200 ]]; do
    ((SECONDS < end)) || { fail "after a click the price box shows '$(price)', expected 200"; break; }
done

# A click on a link reaches the browser through the shell, page and file
# addresses alike.
while IFS='|' read -r label path; do
    click Static "$label"
    expect_opened "$site$path" "a click on '$label'"
done <<'LINKS'
Разработка плакатов|/?ua=100530
Прайс-лист [бланк-заявка]|/prices/kalvestro_poster_price.xls
LINKS

# Screen readers meet the six links as links (ROLE_SYSTEM_LINK, 30) and the
# price box's caption as none; a link's default action opens it.
snapshot
links=$(awk -F'\t' '$1 == "Static" && $4 == 30 {n++} END {print n + 0}' "$work/controls")
[[ $links == 6 ]] || fail "$links labels are announced as links, expected 6"
[[ $(column Static "Цена" 4) != 30 ]] || fail "the price box's caption is announced as a link"
timeout 60 "$wine" "$probe" "$title" 30 "Рамки и перекидные для плакатов" >/dev/null 2>&1 ||
    fail "a screen reader could not do the default action of a link"
expect_opened "$site/?ua=39" "the default action of 'Рамки и перекидные для плакатов'"

# Alt+F4 closes the window and ends the program.
# Without a window manager the keyboard goes where the pointer is.
read -r x y <<<"$(centre Edit 200)"
xdotool mousemove "$x" "$y" keydown Alt_L sleep 0.2 key F4 sleep 0.2 keyup Alt_L
if wait_until 60 process_gone "$app_pid"; then
    status=0
    wait "$app_pid" 2>/dev/null || status=$?
    app_pid=""
    ((status == 0)) || fail "the program ended with status $status after Alt+F4"
else
    fail "the program still runs after Alt+F4"
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
fi

# At 144 dpi the exe sees the screen's own density, as its manifest asks,
# rather than being drawn at 96 and stretched: its client area grows with the
# font's text height, the same factor for width and height.
wine_dpi 144
"$wine" "$exe" >/dev/null 2>&1 &
app_pid=$!
snapshot
read -r width height < <(size_of Window "$title")
# The ratio in thousandths: between 1.4 and 1.7, alike in both directions.
x=$((${width:-0} * 1000 / 317)) y=$((${height:-0} * 1000 / 310))
((x >= 1400 && x <= 1700 && y >= 1400 && y <= 1700 && x - y <= 10 && y - x <= 10)) ||
    fail "at 144 dpi the client area is ${width:-?} x ${height:-?}"
check_items_fit "at 144 dpi"
if [[ -n ${SCREENSHOTS:-} ]]; then
    import -window root -crop "$(area Window "$title")" "$SCREENSHOTS/window-144dpi.png"
fi

((failures == 0)) || exit 1
echo "ok: the window works under Wine"
