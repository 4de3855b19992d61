#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test: first on this host, then once more in a fresh root of the other
# supported Debian release (Debian 13 from a Debian 12 host, Debian 12 from a
# Debian 13 host; scripts/other-release.sh).
#   test.sh               both releases
#   test.sh --host-only   this host's release alone, for a quick local run
set -euo pipefail
cd "$(dirname "$0")/.."

host_only=false
case "${1:-}" in
"") ;;
--host-only) host_only=true ;;
*)
    echo "usage: $0 [--host-only]" >&2
    exit 2
    ;;
esac
# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "$PRETTY_NAME")
started=$SECONDS
echo "== Every test on this host: $release"

bash scripts/install-deps.sh test

# Each configuration is a preset of CMakePresets.json (`cmake --list-presets`):
# the Qt program with all its tests; the window scenarios on the headless
# backend, with no toolkit linked at all; the Qt build once more under
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer; the price
# model under libFuzzer for a bounded time.
run_preset() {
    cmake --preset "$1"
    cmake --build --preset "$1" --parallel "$(nproc)"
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

echo "== Every test passed on $release, in $((SECONDS - started)) s"
$host_only && exit 0

started=$SECONDS
bash scripts/other-release.sh bash scripts/test.sh --host-only
echo "== Every test passed on the other release too, in a fresh root, in $((SECONDS - started)) s"
