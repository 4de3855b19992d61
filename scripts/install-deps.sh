#!/usr/bin/env bash
# Installs from Debian's archive whatever of the named package sets is missing.
#   install-deps.sh run         what building and running the calculator needs
#   install-deps.sh package     what scripts/package.sh needs: the build of the
#                               program for Debian and for Windows, and the tools
#                               that pack them; no test tools
#   install-deps.sh windows     what cross-compiling the Windows program and its
#                               tests needs (GoogleTest's sources among it)
#   install-deps.sh bench       what bench/run.sh needs besides the build
#   install-deps.sh screenshot  what packaging/screenshot.sh needs besides the build
#   install-deps.sh web         what building the web page (scripts/build-web.sh) needs
#   install-deps.sh test        all of that, plus what the test suite needs,
#                               with the 32-bit Wine on hosts that run i386 code
set -euo pipefail

# rsvg-convert (librsvg2-bin) renders the icons from their SVG during the build;
# ImageMagick makes the Windows icon file from the render. The Qt backend
# writes a window hint of its own over Qt's X11 connection, with libxcb.
build_pkgs=(cmake g++ make pkg-config qt6-base-dev libxcb1-dev librsvg2-bin)
run_pkgs=("${build_pkgs[@]}" fonts-wine xdg-utils)
windows_pkgs=(cmake make g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64 zip googletest
    librsvg2-bin imagemagick)
# The Debian package (CPack calls dpkg-shlibdeps, which needs file) and the
# 32-bit Windows program in its zip.
package_pkgs=("${build_pkgs[@]}" dpkg-dev file g++-mingw-w64-i686 binutils-mingw-w64 zip imagemagick)
bench_pkgs=(xvfb x11-utils libxcb-damage0-dev)
screenshot_pkgs=(xvfb xauth xfonts-base x11-utils xdotool xclip imagemagick openbox)
web_pkgs=(cmake make emscripten python3-fonttools python3-brotli fonts-wine librsvg2-bin)
# The page's tests and benchmark drive Debian's Chromium and Firefox ESR
# from Node.js, against the site served by nginx with the site's own server
# block (brotli_static comes as a module of its own); npm comes with
# Debian's nodejs only as a package of its own.
# A wider font than the page's Tahoma, for the test that every text still
# shows whole: DejaVu Sans.
web_test_pkgs=(chromium firefox-esr nginx libnginx-mod-http-brotli-static fonts-dejavu-core)
if ! command -v npm >/dev/null; then
    web_test_pkgs+=(npm)
fi
# The Qt tests' driver turns Qt's accessibility on as a screen reader does,
# with a switch of Qt's platform layer (qt6-base-private-dev's headers).
test_pkgs=(googletest libgtest-dev qt6-base-private-dev xvfb xauth xfonts-base xdotool xclip x11-utils imagemagick libx11-dev openbox
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi procps
    clang libclang-rt-dev
    desktop-file-utils appstream dpkg-dev file zip lintian
    weston libweston-dev qt6-wayland)

case "${1:-run}" in
run) pkgs=("${run_pkgs[@]}") ;;
package) pkgs=("${package_pkgs[@]}") ;;
windows) pkgs=("${windows_pkgs[@]}") ;;
bench) pkgs=("${run_pkgs[@]}" "${bench_pkgs[@]}") ;;
screenshot) pkgs=("${run_pkgs[@]}" "${screenshot_pkgs[@]}") ;;
web) pkgs=("${web_pkgs[@]}") ;;
test)
    pkgs=("${run_pkgs[@]}" "${test_pkgs[@]}" "${package_pkgs[@]}" "${windows_pkgs[@]}"
        "${bench_pkgs[@]}" "${web_pkgs[@]}" "${web_test_pkgs[@]}" wine64)
    ;;
*)
    echo "usage: $0 [run|package|windows|bench|screenshot|web|test]" >&2
    exit 2
    ;;
esac

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
# A fresh desktop's automatic updates often hold apt's locks in its first
# minutes: apt waits for them rather than failing at once, up to a quarter
# of an hour. apt-get install waits by itself; apt-get update does not wait
# for the package lists' lock, so it is asked again while that is all that
# stops it.
apt_options=(-o DPkg::Lock::Timeout=900)
apt_updated=false
apt_update() {
    $apt_updated && return 0
    local end=$((SECONDS + 900)) said=false log
    log=$(mktemp)
    until "${sudo[@]}" apt-get "${apt_options[@]}" update -qq 2>"$log"; do
        if ! grep -q 'Could not get lock' "$log" || ((SECONDS >= end)); then
            cat "$log" >&2
            rm -f "$log"
            return 1
        fi
        $said || echo "Waiting for another program to let go of apt's package lists…" >&2
        said=true
        sleep 5
    done
    cat "$log" >&2
    rm -f "$log"
    apt_updated=true
}

# Debian 12 and Debian 13 name a few packages with a version inside: the
# libweston development files go with the release's Weston (10 and 14), so
# that name is found from what this release's weston package depends on.
# The clang runtime needs no such care: libclang-rt-dev goes with the
# release's default clang on both.
# Nothing, before the archive's lists have been read.
weston_library() {
    { apt-cache depends weston 2>/dev/null || true; } |
        awk '$1 == "Depends:" && $2 ~ /^libweston-[0-9]+-0$/ {print $2; exit}'
}
release_name() {
    case $1 in
    libweston-dev)
        local library
        library=$(weston_library)
        if [[ -z $library ]]; then
            apt_update # a fresh machine that has never read the archive's lists
            library=$(weston_library)
        fi
        [[ -n $library ]] || { echo "install-deps.sh: this release has no weston package" >&2; exit 1; }
        name=${library%-0}-dev
        ;;
    *) name=$1 ;;
    esac
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${pkgs[@]}"; do
    release_name "$p"
    installed "$name" || missing+=("$name")
done
# One name once, in the order first given.
if ((${#missing[@]} > 0)); then
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
fi

apt_install() {
    echo "Installing: $*"
    apt_update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${apt_options[@]}" install -y -qq --no-install-recommends "$@"
}
((${#missing[@]} == 0)) || apt_install "${missing[@]}"

# The 32-bit Windows program, the one users get, runs under Debian's 32-bit
# Wine, a package of the i386 architecture. A host that cannot run i386 code
# could not even finish installing it (some of its libraries run their own
# programs as they install), so there it is left out, saying why, and the
# test that needs it reports itself skipped for that reason.
if [[ ${1:-run} == test ]] && ! installed wine32:i386; then
    # shellcheck source-path=SCRIPTDIR source=lib/ia32.sh
    source "$(dirname "$0")/lib/ia32.sh"
    if host_runs_i386; then
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            "${sudo[@]}" dpkg --add-architecture i386
            apt_updated=false # the new architecture's lists
        fi
        apt_install wine32:i386
    else
        echo "Not installing wine32:i386: $ia32_reason." >&2
    fi
fi
