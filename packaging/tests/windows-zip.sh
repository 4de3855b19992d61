#!/usr/bin/env bash
# Packs a stand-in exe the way a Windows build is packed and checks the
# archive: its two files in one folder, the exe unchanged, the read-me readable
# by Notepad (byte order mark, CRLF), and the same bytes when packed again.
#   windows-zip.sh SOURCE_DIR
set -euo pipefail
src=$1
version=$(sed -n 's/^project(poster-calculator VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
name=poster-calculator-$version-win32

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

head -c 4096 /dev/urandom >"$work/poster-calculator.exe"
export SOURCE_DATE_EPOCH=1765800000
bash "$src/packaging/windows/pack-zip.sh" "$work/poster-calculator.exe" "$work/a" >/dev/null
touch "$work/poster-calculator.exe"
bash "$src/packaging/windows/pack-zip.sh" "$work/poster-calculator.exe" "$work/b" >/dev/null
cmp -s "$work/a/$name.zip" "$work/b/$name.zip" || fail "packing twice gives different archives"

mkdir "$work/x"
(cd "$work/x" && cmake -E tar xf "$work/a/$name.zip")
listing=$(cd "$work/x" && find . -type f | sort)
expected=$(printf './%s/README-windows.txt\n./%s/poster-calculator.exe' "$name" "$name")
[[ $listing == "$expected" ]] || fail "archive holds: $listing"
cmp -s "$work/poster-calculator.exe" "$work/x/$name/poster-calculator.exe" || fail "exe changed"

readme=$work/x/$name/README-windows.txt
[[ $(head -c 3 "$readme" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "read-me has no BOM"
lines=$(wc -l <"$readme")
crlf=$(grep -c $'\r$' "$readme")
[[ $lines -gt 0 && $crlf -eq $lines ]] || fail "$((lines - crlf)) of $lines read-me lines lack CRLF"
grep -q "версия $version" "$readme" || fail "read-me does not name version $version"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "read-me is not UTF-8"
echo "$name.zip is well-formed and reproducible"
