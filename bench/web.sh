#!/usr/bin/env bash
# The web page's start-up benchmark (bench/web/bench.mjs): the built
# calculator page against bench/web/bare.html, both served by Python's
# http.server on 127.0.0.1 and opened in Debian's headless Chromium. Exits
# with 1 when the calculator needs more than 1.5 times the bare page's time
# to show its price. The tests never run it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build-web.sh
if [[ ! -d node_modules/puppeteer-core ]]; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
fi

# The bare page with the same font and icon the calculator's page loads.
bare=$(mktemp -d)
trap 'rm -rf "$bare"' EXIT
cp bench/web/bare.html "$bare/index.html"
cp build-web/site/tahoma.woff2 build-web/site/poster-calculator-32.png "$bare/"

node bench/web/bench.mjs build-web/site "$bare"
