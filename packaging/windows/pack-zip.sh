#!/usr/bin/env bash
# Packs a built poster-calculator.exe with the Russian read-me into
# poster-calculator-<version>-win32.zip, the archive handed to Windows users.
#   pack-zip.sh EXE [OUTPUT_DIR]
# The read-me gets a byte order mark and CRLF line ends so that Notepad shows
# it right. Time stamps come from SOURCE_DATE_EPOCH, else from the exe, so the
# same exe always gives the same archive.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 EXE [OUTPUT_DIR]" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
out=$(mkdir -p "${2:-.}" && cd "${2:-.}" && pwd)
[[ -f "$exe" ]] || { echo "$0: no such file: $exe" >&2; exit 1; }

version=$(sed -n 's/^project(poster-calculator VERSION \([0-9.]*\).*/\1/p' \
    "$here/../../CMakeLists.txt")
[[ -n "$version" ]] || { echo "$0: cannot read the project version" >&2; exit 1; }
name=poster-calculator-$version-win32
epoch=${SOURCE_DATE_EPOCH:-$(stat -c %Y "$exe")}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
install -m 644 "$exe" "$stage/$name/poster-calculator.exe"
{
    printf '\xef\xbb\xbf'
    sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$here/README-windows.txt"
} >"$stage/$name/README-windows.txt"
touch -d "@$epoch" "$stage/$name"/*

rm -f "$out/$name.zip"
# -X leaves out the owner and the extra time stamps; files in a fixed order.
(cd "$stage" && TZ=UTC zip -q -X -D "$out/$name.zip" \
    "$name/poster-calculator.exe" "$name/README-windows.txt")
echo "$out/$name.zip"
