#!/usr/bin/env bash
# Installs from Debian's archive whatever of the named package sets is missing.
#   install-deps.sh run    what building and running the calculator needs
#   install-deps.sh test   that, plus what the test suite needs
set -euo pipefail

run_pkgs=(cmake g++ make pkg-config qt6-base-dev fonts-wine xdg-utils)
test_pkgs=(googletest libgtest-dev xvfb xauth xdotool xclip x11-utils imagemagick libx11-dev
    clang libclang-rt-14-dev)

pkgs=("${run_pkgs[@]}")
if [[ "${1:-run}" == test ]]; then
    pkgs+=("${test_pkgs[@]}")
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
