#!/usr/bin/env bash
# Cross-compiles the Windows program with mingw-w64:
#   build-win32/poster-calculator.exe   32-bit x86
#   build-win64/poster-calculator.exe   x86-64
#   build-win32/poster-calculator-*-win32.zip, the 32-bit program packed for users
# Each is one file that needs only Windows' own DLLs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh windows
for preset in win32 win64; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
done
# The archive users download: the 32-bit program and a short read-me.
cmake --build build-win32 --target package-zip
