#!/usr/bin/env bash
# Takes the picture the AppStream metainfo shows in software centres: the
# whole window as a desktop shows it, title bar and frame included, at its
# first price. The window is drawn on a private X server under Openbox, a
# small window manager from Debian, with its stock theme, and the screen is
# cut to the frame the manager reports.
#   screenshot.sh [PROGRAM] [OUTPUT.png]
# Without arguments it builds the program and writes
# packaging/poster-calculator-<version>.png, the file the metainfo names.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
version=$(sed -n 's/^project(poster-calculator VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
program=${1:-}
output=${2:-$here/poster-calculator-$version.png}

bash "$root/scripts/install-deps.sh" screenshot
if [[ -z $program ]]; then
    cmake -S "$root" -B "$root/build-app" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DBUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$root/build-app" -j2 --target poster-calculator >/dev/null
    program=$root/build-app/poster-calculator
fi
# shellcheck source=SCRIPTDIR/../tests/e2e/common.sh
source "$root/tests/e2e/common.sh"
wm_pid=

start_xserver
# The manager reads its settings from the stock ones only, not the user's.
# It is ready for windows once it runs its start-up command (it names itself
# on the root window earlier, when a window mapped may go unmanaged).
XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache openbox --sm-disable \
    --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
wm_pid=$!
trap '[[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null; cleanup' EXIT
wait_until 60 test -e "$work/wm-ready" || fail "openbox did not start"

start_app "$program"
# Framed once the manager says how thick the frame is; the client area may
# have moved with it.
frame() { xprop -id "$window" -notype _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,; }
framed() { [[ -n $(frame) ]]; }
wait_until 30 framed || fail "the window got no frame"
# The window is centred again with its frame once the frame is known: wait
# until it stands still.
place() { xwininfo -id "$window" | awk '/Absolute upper-left/ {printf "%s ", $NF}'; }
settled() {
    local before
    before=$(place)
    sleep 0.3
    [[ $(place) == "$before" ]]
}
wait_until 30 settled || fail "the window does not come to rest"
read -r left right top bottom < <(frame)
info=$(xwininfo -id "$window")
origin_x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
origin_y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
width=$(awk '/Width:/ {print $NF}' <<<"$info")
height=$(awk '/Height:/ {print $NF}' <<<"$info")

expect_price 125
click_material 0 # the focus back on the first choice, as at start
xdotool mousemove 0 0
crop=$((width + left + right))x$((height + top + bottom))+$((origin_x - left))+$((origin_y - top))
import -window root -crop "$crop" +repage -strip "$output"
echo "wrote $output ($crop)"
