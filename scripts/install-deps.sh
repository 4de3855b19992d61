#!/usr/bin/env bash
# Installs from Debian's archive whatever of the named package sets is missing.
#   install-deps.sh run         what building and running the calculator needs
#   install-deps.sh package     what scripts/package.sh needs: the build of the
#                               program for Debian and for Windows, and the tools
#                               that pack them; no test tools
#   install-deps.sh windows     what cross-compiling the Windows program needs
#   install-deps.sh bench       what bench/run.sh needs besides the build
#   install-deps.sh screenshot  what packaging/screenshot.sh needs besides the build
#   install-deps.sh web         what building the web page (scripts/build-web.sh) needs
#   install-deps.sh test        all of that, plus what the test suite needs
set -euo pipefail

# rsvg-convert (librsvg2-bin) renders the icons from their SVG during the build;
# ImageMagick makes the Windows icon file from the render. The Qt backend
# writes a window hint of its own over Qt's X11 connection, with libxcb.
build_pkgs=(cmake g++ make pkg-config qt6-base-dev libxcb1-dev librsvg2-bin)
run_pkgs=("${build_pkgs[@]}" fonts-wine xdg-utils)
windows_pkgs=(cmake make g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64 zip
    librsvg2-bin imagemagick)
# The Debian package (CPack calls dpkg-shlibdeps, which needs file) and the
# 32-bit Windows program in its zip.
package_pkgs=("${build_pkgs[@]}" dpkg-dev file g++-mingw-w64-i686 binutils-mingw-w64 zip imagemagick)
bench_pkgs=(xvfb x11-utils libxcb-damage0-dev)
screenshot_pkgs=(xvfb xauth xfonts-base x11-utils xdotool xclip imagemagick openbox)
web_pkgs=(cmake make emscripten python3-fonttools python3-brotli fonts-wine librsvg2-bin)
# The page's tests and benchmark drive Debian's Chromium from Node.js; npm
# comes with Debian's nodejs only as a package of its own.
web_test_pkgs=(chromium)
if ! command -v npm >/dev/null; then
    web_test_pkgs+=(npm)
fi
test_pkgs=(googletest libgtest-dev xvfb xauth xfonts-base xdotool xclip x11-utils imagemagick libx11-dev openbox
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi procps
    clang libclang-rt-14-dev
    desktop-file-utils appstream dpkg-dev file zip lintian
    weston libweston-10-dev qt6-wayland)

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

missing=()
for p in "${pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
# One name once, in the order first given.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
