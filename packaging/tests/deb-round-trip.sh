#!/usr/bin/env bash
# The Debian package from end to end: apt installs it; the installed program
# starts on an X display of its own, names the window class its desktop entry
# expects, carries its icon and shows 125 in its price box; it runs natively
# on a headless Weston (Qt's Wayland plugin, which the package recommends),
# says nothing there and ends with status 0 when the compositor closes its
# window; purging the package leaves none of its files or folders behind.
# It changes this machine's system, so it runs only as root with CI or
# POSTER_CALC_SYSTEM_TESTS set, and reports a skip (77) otherwise.
#   deb-round-trip.sh DIR APPLICATION_ID WESTON_CLOSER_MODULE   (DIR holds the one .deb)
set -euo pipefail
dir=$(cd "$1" && pwd)
app_id=$2
closer=$(realpath "$3")
pkg=poster-calculator

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ $(id -u) -eq 0 ]] || skip "installing a package needs root"
[[ -n ${CI:-} || -n ${POSTER_CALC_SYSTEM_TESTS:-} ]] ||
    skip "set POSTER_CALC_SYSTEM_TESTS=1 to let this test install into the system"
if dpkg -L "$pkg" >/dev/null 2>&1; then
    skip "$pkg is already installed on this machine; it is left alone"
fi

# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xserver.sh
source "$(dirname "$0")/../../scripts/lib/xserver.sh"
work=$(mktemp -d)
chmod 755 "$work" # apt reads the package as its own unprivileged user
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/weston.sh
source "$(dirname "$0")/../../scripts/lib/weston.sh"
installed=no
app=
cleanup() {
    [[ -n $app ]] && kill "$app" 2>/dev/null
    stop_weston
    stop_xserver
    if [[ $installed == yes ]]; then
        apt_get purge -y "$pkg" >/dev/null 2>&1 || echo "could not purge $pkg" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=300 "$@"; }

debs=("$dir"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one package in $dir, got: ${debs[*]}"
cp "${debs[0]}" "$work/"
deb=$work/$(basename "${debs[0]}")

depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 fonts-wine xdg-utils; do
    grep -qE "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -qE "(^|, )qt6-wayland( |,|$)" <<<"$recommends" || fail "Recommends lacks qt6-wayland: $recommends"

# Every path the package brings that this system does not have yet must be
# gone again after the purge.
new_paths=()
while IFS= read -r path; do
    [[ -n $path && ! -e $path ]] && new_paths+=("$path")
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\.||; s|/$||')

installed=yes
apt_get install -y --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get install failed"; }
[[ -x /usr/bin/poster-calculator ]] || fail "no /usr/bin/poster-calculator after install"

start_xserver 800x600x24 || fail "no X server"

(cd / && exec env -u QT_QPA_PLATFORM /usr/bin/poster-calculator) >"$work/app.log" 2>&1 &
app=$!
win=$(wait_for_window "$app") || { cat "$work/app.log"; fail "the installed program shows no window"; }

wm_class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$app_id.desktop")
[[ $wm_class == "$startup_class" ]] ||
    fail "window class '$wm_class' is not the desktop entry's '$startup_class'"

xprop -id "$win" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window has no 32x32 icon"
# The desktop id the program hands the desktop is in the program; X11 shows it nowhere.
grep -qaF "$app_id" /usr/bin/poster-calculator || fail "the program does not carry its desktop id"

# The price box is a read-only edit at 247..313 x 148..169 in the client area:
# select its text and copy it.
price=$(copied_text windowfocus --sync "$win" mousemove --window "$win" 280 158 click 1 key ctrl+a ctrl+c) ||
    true
[[ $price == 125 ]] || fail "the price box shows '$price', not 125"
kill "$app"
wait "$app" 2>/dev/null || true
app=

# On Wayland: a headless Weston of our own (private runtime folder and socket
# name), with the module that plays the user's close box. The program is told
# to use Wayland and has no X display to fall back on.
dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null | grep -q 'install ok installed' ||
    fail "qt6-wayland, which the package recommends, is not installed here (scripts/install-deps.sh test)"
runtime=$work/runtime
socket=poster-calculator-test-$$
start_weston "$socket" "$closer" || fail "weston did not start with the closer module"
while_weston test -S "$runtime/$socket" || fail "weston made no socket $socket"

(cd / && exec env -u DISPLAY -u QT_QPA_PLATFORMTHEME XDG_RUNTIME_DIR="$runtime" \
    WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland /usr/bin/poster-calculator) \
    >"$work/wayland.out" 2>"$work/wayland.err" &
app=$!
window=$(while_weston mapped_window "$app") || {
    cat "$work/weston.log" "$work/wayland.out" "$work/wayland.err"
    fail "the installed program shows no window on Wayland"
}
[[ $window == *" app_id=$app_id "* ]] || fail "the Wayland window's app id is not $app_id: $window"
[[ $window == *" title=Калькулятор плакатов на заказ "* ]] || fail "the Wayland window's title: $window"
close_windows
if ! while_weston ended "$app"; then
    # What the compositor did, what the program said, and where each of
    # its threads waits.
    cat "$work/weston.log" "$work/wayland.out" "$work/wayland.err"
    thread_waits "$app"
    fail "the program still runs after the compositor closed its window"
fi
status=0
wait "$app" || status=$?
app=
[[ $status -eq 0 ]] || fail "on Wayland the program ended with status $status after its window was closed"
if [[ -s $work/wayland.out || -s $work/wayland.err ]]; then
    cat "$work/wayland.out" "$work/wayland.err"
    fail "on Wayland the program printed the lines above"
fi
stop_weston

apt_get purge -y "$pkg" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge failed"; }
installed=no
dpkg -L "$pkg" >/dev/null 2>&1 && fail "dpkg still lists $pkg after the purge"
left=()
for path in "${new_paths[@]}"; do
    [[ -e $path || -L $path ]] && left+=("$path")
done
[[ ${#left[@]} -eq 0 ]] || fail "left behind: ${left[*]}"
echo "$(basename "$deb"): installs, runs on X11 and natively on Wayland, purges clean (${#new_paths[@]} paths)"
