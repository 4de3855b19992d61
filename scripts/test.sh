#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each configuration is a preset of CMakePresets.json (`cmake --list-presets`).
bash scripts/install-deps.sh test
cmake --preset qt
cmake --build --preset qt
ctest --preset qt

# The window scenarios on the headless backend: no toolkit linked at all.
cmake --preset headless
cmake --build --preset headless
ctest --preset headless

# The same tests once more under AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, then the price model under libFuzzer for a bounded time.
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz

# The Windows program: cross-built, inspected, and run under Wine.
bash scripts/build-windows.sh
ctest --preset win32
ctest --preset win64
# CTest names a skipped test but not why: each says so in its output.
grep -h '^SKIPPED: ' build-win32/Testing/Temporary/LastTest.log \
    build-win64/Testing/Temporary/LastTest.log | sort -u || true

# The web page: built with emscripten, then driven in headless Chromium.
bash scripts/build-web.sh
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
ctest --preset web
