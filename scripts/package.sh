#!/usr/bin/env bash
# Builds the two published packages into dist/:
#   dist/poster-calculator_<version>-<revision>_amd64.deb  the Debian package
#   dist/poster-calculator-<version>-win32.zip            the Windows program
# Installs only what packaging needs, builds in Release (the Debian program
# with Debian's hardening flags) and dates everything by the last commit, so
# that every checkout of the same commit, wherever it lies, gives the same bytes.
#   package.sh [DIST_DIR]
# Outside a git checkout, SOURCE_DATE_EPOCH must be set instead. The builds
# run PACKAGE_JOBS jobs at a time (2 unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
dist=$(mkdir -p "${1:-dist}" && cd "${1:-dist}" && pwd)

bash scripts/install-deps.sh package

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || {
        echo "$0: not a git checkout: set SOURCE_DATE_EPOCH to date the packages" >&2
        exit 1
    }
fi
# rcc, the archivers, the linkers and strip all read it.
export SOURCE_DATE_EPOCH
jobs=${PACKAGE_JOBS:-2}

# Debian's flags: the hardening set (bindnow among them) and a build folder
# that leaves no trace of its path. No -g: the package ships the program
# stripped and has no debug package.
flags() {
    DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g \
        dpkg-buildflags --get "$1"
}
cxxflags="$(flags CPPFLAGS) $(flags CXXFLAGS)"
ldflags=$(flags LDFLAGS)

# Only the program, its icons and its compressed documents: no tests, no benchmark.
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build --preset package -j"$jobs"
rm -rf build-package/cpack
cpack --config build-package/CPackConfig.cmake -B build-package/cpack

cmake --preset package-win32
rm -f build-package-win32/*-win32.zip
cmake --build --preset package-win32 -j"$jobs"

cp build-package/cpack/*.deb build-package-win32/*-win32.zip "$dist/"
ls -l "$dist"
