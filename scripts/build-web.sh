#!/usr/bin/env bash
# Builds the calculator's web site with Debian's emscripten into
# build-web/site/: index.html with the window already in it, and the files
# it loads under hashed names, each precompressed; build-web/nginx.conf is
# the server block that serves it (see the README). Installs what is
# missing first.
#
#   bash scripts/build-web.sh [--embed-origin ORIGIN]...
#
# Each --embed-origin (https://www.example.ru: scheme, host, perhaps a port)
# is a site allowed to show the page in a frame, written into the server
# block's frame-ancestors beside 'self' (docs/embedding.md). Without one the
# page may be framed by its own origin only.
set -euo pipefail
cd "$(dirname "$0")/.."

origins=()
while (($#)); do
    case $1 in
        --embed-origin) (($# >= 2)) || { echo "--embed-origin needs an origin" >&2; exit 2; }
            origins+=("$2"); shift 2 ;;
        --embed-origin=*) origins+=("${1#*=}"); shift ;;
        *) echo "usage: $0 [--embed-origin ORIGIN]..." >&2; exit 2 ;;
    esac
done
# CMake's list: origins joined by ';', which no origin holds.
embed_list=$(IFS=';'; echo "${origins[*]}")

bash scripts/install-deps.sh web

# Debian's emscripten runs its JavaScript tools with whatever `node` comes
# first on PATH; one from outside Debian does not look in Debian's module
# folder, where acorn (the JS optimiser's parser) lives. (The links in
# web/CMakeLists.txt say so too, for builds started without this script.)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Its Python scripts need only the standard library, but a python3 from
# outside Debian must not shadow the one fontTools is installed for.
export PATH=/usr/bin:$PATH

# A site holds exactly what this build makes.
rm -rf build-web/site
cmake --preset web "-DEMBED_ORIGINS=$embed_list"
cmake --build --preset web
shopt -s extglob
echo "Site: build-web/site ($(du -cb build-web/site/!(*.gz|*.br) | tail -n1 | cut -f1) bytes," \
    "$(du -cb build-web/site/*.br build-web/site/*.@(png|woff2) | tail -n1 | cut -f1) as sent with brotli)"
