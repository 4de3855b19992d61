#!/usr/bin/env bash
# The Debian package from end to end: built twice it has the same bytes; apt
# installs it; the installed program starts on a display of its own, names the
# window class its desktop entry expects, carries its icon and shows 125 in its
# price box; purging the package leaves none of its files or folders behind.
# It changes this machine's system, so it runs only as root with CI or
# POSTER_CALC_SYSTEM_TESTS set, and reports a skip (77) otherwise.
#   deb-round-trip.sh BUILD_DIR APPLICATION_ID
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=$2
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
installed=no
app=
cleanup() {
    [[ -n $app ]] && kill "$app" 2>/dev/null
    stop_xserver
    if [[ $installed == yes ]]; then
        apt_get purge -y "$pkg" >/dev/null 2>&1 || echo "could not purge $pkg" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=300 "$@"; }

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1765800000}
for out in a b; do
    cpack --config "$build/CPackConfig.cmake" -B "$work/$out" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log"; fail "cpack failed"; }
done
debs=("$work"/a/*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one package, got: ${debs[*]}"
deb=${debs[0]}
cmp -s "$deb" "$work/b/$(basename "$deb")" || fail "building the package twice gives other bytes"

depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 fonts-wine xdg-utils; do
    grep -qE "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need: $depends"
done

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
# The desktop id the window reports travels as a resource; X11 shows it nowhere.
grep -qaF "$app_id" /usr/bin/poster-calculator || fail "the program does not carry its desktop id"

# The price box is a read-only edit at 247..313 x 148..169 in the client area:
# select its text and copy it.
price=$(copied_text windowfocus --sync "$win" mousemove --window "$win" 280 158 click 1 key ctrl+a ctrl+c) ||
    true
[[ $price == 125 ]] || fail "the price box shows '$price', not 125"
kill "$app"
wait "$app" 2>/dev/null || true
app=

apt_get purge -y "$pkg" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge failed"; }
installed=no
dpkg -L "$pkg" >/dev/null 2>&1 && fail "dpkg still lists $pkg after the purge"
left=()
for path in "${new_paths[@]}"; do
    [[ -e $path || -L $path ]] && left+=("$path")
done
[[ ${#left[@]} -eq 0 ]] || fail "left behind: ${left[*]}"
echo "$(basename "$deb"): reproducible, installs, runs, purges clean (${#new_paths[@]} paths)"
