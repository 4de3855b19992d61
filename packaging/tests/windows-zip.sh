#!/usr/bin/env bash
# The Windows archive as users download it: one folder holding the program,
# the read-me and the licence, nothing else; the read-me and the licence
# readable by Notepad (CRLF line ends; the read-me UTF-8 with a byte order
# mark, naming the version); and the program itself passing every check of a
# built Windows program (platform/win32/tests/check-exe.sh): stripped of
# debug sections, with its company and copyright in the version information.
#   windows-zip.sh SOURCE_DIR DIR OBJDUMP WINDRES    (DIR holds the zip)
set -euo pipefail
src=$1 dir=$2 objdump=$3 windres=$4
version=$(sed -n 's/^project(poster-calculator VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
name=poster-calculator-$version-win32
zip=$dir/$name.zip

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ -f $zip ]] || fail "no $name.zip in $dir"

# The members in the archive's own order: sorted, files only.
members=$(unzip -Z1 "$zip")
expected=$(printf '%s/%s\n' "$name" LICENSE.txt "$name" README-windows.txt \
    "$name" poster-calculator.exe)
[[ $members == "$expected" ]] || fail "archive holds: $members"
(cd "$work" && unzip -q "$zip")
folder=$work/$name

crlf_only() { # every line of the file ends in CRLF
    local lines crlf
    lines=$(wc -l <"$1")
    crlf=$(grep -c $'\r$' "$1")
    [[ $lines -gt 0 && $crlf -eq $lines ]]
}
readme=$folder/README-windows.txt
[[ $(head -c 3 "$readme" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "read-me has no BOM"
crlf_only "$readme" || fail "read-me lines lack CRLF"
grep -q "версия $version" "$readme" || fail "read-me does not name version $version"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "read-me is not UTF-8"
grep -q 'LICENSE.txt' "$readme" || fail "read-me does not point to LICENSE.txt"

licence=$folder/LICENSE.txt
crlf_only "$licence" || fail "licence lines lack CRLF"
cmp -s <(tr -d '\r' <"$licence") "$src/LICENSE" || fail "LICENSE.txt is not the project's LICENSE"

bash "$src/platform/win32/tests/check-exe.sh" "$folder/poster-calculator.exe" "$objdump" i386 \
    "$windres" || fail "the packed program fails its checks"
echo "$name.zip: program, read-me and licence as users get them"
