#!/usr/bin/env bash
# Installs from Debian's archive whatever of the named package sets is missing.
#   install-deps.sh run      what building and running the calculator needs
#   install-deps.sh windows  what cross-compiling the Windows program needs
#   install-deps.sh bench    what bench/run.sh needs besides the build
#   install-deps.sh test     all of that, plus what the test suite needs
set -euo pipefail

run_pkgs=(cmake g++ make pkg-config qt6-base-dev fonts-wine xdg-utils)
test_pkgs=(googletest libgtest-dev xvfb xauth xfonts-base xdotool xclip x11-utils imagemagick libx11-dev
    clang libclang-rt-14-dev
    desktop-file-utils appstream dpkg-dev file zip)
windows_pkgs=(cmake make g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64 zip)
bench_pkgs=(xvfb x11-utils libxcb-damage0-dev)

pkgs=("${run_pkgs[@]}")
if [[ "${1:-run}" == test ]]; then
    pkgs+=("${test_pkgs[@]}" "${windows_pkgs[@]}" "${bench_pkgs[@]}" wine64)
elif [[ "${1:-run}" == windows ]]; then
    pkgs=("${windows_pkgs[@]}")
elif [[ "${1:-run}" == bench ]]; then
    pkgs+=("${bench_pkgs[@]}")
fi

missing=()
for p in "${pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
