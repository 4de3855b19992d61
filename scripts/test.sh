#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
cmake -S . -B build -DWARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

# The window scenarios on the headless backend: no toolkit linked at all.
cmake -S . -B build-headless -DPLATFORM_BACKEND=headless -DWARNINGS_AS_ERRORS=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-headless -j"$(nproc)"
ctest --test-dir build-headless --output-on-failure -j"$(nproc)"

# The same tests once more under AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, then the price model under libFuzzer for a bounded time.
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize -j"$(nproc)"
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz

# The Windows program: cross-built, inspected, and run under Wine.
bash scripts/build-windows.sh
ctest --test-dir build-win32 --output-on-failure
ctest --test-dir build-win64 --output-on-failure

# The web page: built with emscripten, then driven in headless Chromium.
bash scripts/build-web.sh
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
ctest --test-dir build-web --output-on-failure
