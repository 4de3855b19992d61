#!/usr/bin/env bash
# Packs a built poster-calculator.exe with the Russian read-me and the licence
# into poster-calculator-<version>-win32.zip, the archive handed to Windows users.
#   [STRIP=i686-w64-mingw32-strip] pack-zip.sh EXE [OUTPUT_DIR]
# With STRIP set, the packed exe is stripped of its symbols and debug
# information (the exe given is left as it is). The read-me and the licence get
# CRLF line ends, the read-me also a byte order mark, so that Notepad shows
# them right. Time stamps come from SOURCE_DATE_EPOCH, else from the exe, and
# the archive holds no owners, permissions of the packer's umask or extra time
# fields, its entries in a fixed order: the same exe always gives the same bytes.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 EXE [OUTPUT_DIR]" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
out=$(mkdir -p "${2:-.}" && cd "${2:-.}" && pwd)
[[ -f "$exe" ]] || {
    echo "$0: no such file: $exe" >&2
    exit 1
}

version=$(sed -n 's/^project(poster-calculator VERSION \([0-9.]*\).*/\1/p' \
    "$here/../../CMakeLists.txt")
[[ -n "$version" ]] || {
    echo "$0: cannot read the project version" >&2
    exit 1
}
name=poster-calculator-$version-win32
epoch=${SOURCE_DATE_EPOCH:-$(stat -c %Y "$exe")}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
if [[ -n ${STRIP:-} ]]; then
    # strip writes the time of day into the PE header unless told the date.
    SOURCE_DATE_EPOCH=$epoch "$STRIP" --strip-all -o "$stage/$name/poster-calculator.exe" "$exe"
else
    cp "$exe" "$stage/$name/poster-calculator.exe"
fi
{
    printf '\xef\xbb\xbf'
    sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$here/README-windows.txt"
} >"$stage/$name/README-windows.txt"
sed -e 's/$/\r/' "$here/../../LICENSE" >"$stage/$name/LICENSE.txt"
files=(LICENSE.txt README-windows.txt poster-calculator.exe)
chmod 644 "$stage/$name"/*
touch -d "@$epoch" "$stage/$name"/*

rm -f "$out/$name.zip"
# -X leaves out the owner and the extra time stamps, -D the folder entry; the
# DOS times are read in UTC.
(cd "$stage" && TZ=UTC zip -q -X -D "$out/$name.zip" "${files[@]/#/$name/}")
echo "$out/$name.zip"
