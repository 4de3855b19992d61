# shellcheck shell=bash
# The one way our tests run a Windows program: Wine in a prefix of its own,
# made afresh in a new folder, quiet, on the X server the caller started
# (scripts/lib/xserver.sh). Sourced; the caller calls stop_wine from its EXIT
# trap, before stop_xserver.
#
#   start_wine 32|64    picks Debian's 64-bit Wine (wine64) or its 32-bit one
#                       (wine32:i386) into $wine, and boots a prefix of that
#                       kind; fails, saying why, when that Wine is missing
#   wine_dpi N          sets the prefix's screen density to N dpi for the
#                       programs started after it
#   stop_wine           ends the prefix's server and removes the folder
#
# A 32-bit prefix runs 32-bit programs on the 32-bit Wine alone, as on a
# 32-bit Windows; a 64-bit prefix runs on wine64. The prefix gets no Mono and
# no Gecko (nothing here needs .NET or an HTML engine, and asking for them
# would open a dialog), and Wine reads command-line text as UTF-8. It has
# Tahoma, the window's font, as every Windows has: Debian's Wine draws
# DejaVu Sans in its place (whose lines are higher at most sizes) unless the
# copy fonts-wine ships is in the prefix's own font folder.

wine=
wineserver=
wine_dir=

start_wine() {
    local arch
    case $1 in
    64)
        arch=win64 wine=/usr/lib/wine/wine64
        [[ -x $wine ]] || wine=$(command -v wine64 || true)
        ;;
    32) arch=win32 wine=/usr/lib/wine/wine ;;
    *)
        echo "start_wine: 32 or 64, not '$1'" >&2
        return 2
        ;;
    esac
    if [[ ! -x $wine ]]; then
        echo "the $1-bit Wine is not installed: bash scripts/install-deps.sh test installs it" >&2
        return 1
    fi
    wineserver=$(dirname "$(realpath "$wine")")/wineserver
    [[ -x $wineserver ]] || wineserver=$(command -v wineserver)
    wine_dir=$(mktemp -d)
    export WINEPREFIX=$wine_dir/prefix WINEARCH=$arch WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export LC_ALL=C.UTF-8
    if ! timeout 300 "$wine" wineboot --init >"$wine_dir/boot.log" 2>&1; then
        echo "Wine did not make its prefix: $(tail -5 "$wine_dir/boot.log")" >&2
        return 1
    fi
    cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
        "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
}

# Wine 10 reads the density once, as its server and desktop start, and keeps
# them running a moment after the last program: the next program sees the
# new value only once they have ended.
wine_dpi() {
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    "$wineserver" -w
}

stop_wine() {
    if [[ -n $wine_dir ]]; then
        [[ -d $wine_dir/prefix ]] && WINEPREFIX=$wine_dir/prefix "$wineserver" -k 2>/dev/null
        rm -rf "$wine_dir"
        wine_dir=
    fi
}
