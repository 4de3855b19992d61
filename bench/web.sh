#!/usr/bin/env bash
# The web page's benchmark (bench/web/bench.mjs): the built calculator site
# against the bare page (bench/web/bare.html), both served by nginx under
# the site's server block (the build's build-web/nginx.conf for the site,
# web/nginx.conf for the bare page) on 127.0.0.1 and opened in
# Debian's headless Chromium, then the site audited by Lighthouse. Exits
# with 1 when the calculator misses a target (its start-up against the bare
# page's, the site's size). The tests never run it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build-web.sh
if [[ ! -d node_modules/puppeteer-core || ! -d node_modules/lighthouse ]]; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
fi

node bench/web/bench.mjs build-web/site
