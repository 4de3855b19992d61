#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test

# Each configuration is a preset of CMakePresets.json (`cmake --list-presets`):
# the Qt program with all its tests; the window scenarios on the headless
# backend, with no toolkit linked at all; the Qt build once more under
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer; the price
# model under libFuzzer for a bounded time.
run_preset() {
    cmake --preset "$1"
    cmake --build --preset "$1"
    ctest --preset "$1"
}
for preset in qt headless sanitize fuzz; do
    run_preset "$preset"
done

# The Windows program: cross-built, inspected, and run under Wine.
bash scripts/build-windows.sh
ctest --preset win32
ctest --preset win64
# CTest names a skipped test but not why: each says so in its output.
grep -h '^SKIPPED: ' build-win32/Testing/Temporary/LastTest.log \
    build-win64/Testing/Temporary/LastTest.log | sort -u || true

# The web site: built with emscripten, then used through nginx in headless
# Chromium and Firefox ESR.
bash scripts/build-web.sh
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
ctest --preset web
