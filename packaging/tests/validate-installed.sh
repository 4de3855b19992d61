#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop reads
# there: the desktop entry and the metainfo pass their validators, and the
# names that tie entry, metainfo, icons and program together all match.
#   validate-installed.sh BUILD_DIR APPLICATION_ID
set -euo pipefail
build=$1
id=$2

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Hints are advice (the entry is deliberately in two main categories, Office
# and Utility); errors and warnings fail.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
if grep -v ': hint: ' <<<"$out" | grep -q .; then
    fail "desktop-file-validate: $out"
fi
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $out"

key() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(key Icon) == "$id" ]] || fail "Icon is '$(key Icon)', not $id"
[[ -x $prefix/bin/$(key Exec) ]] || fail "Exec '$(key Exec)' is not an installed program"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"

icons=$prefix/share/icons/hicolor
for size in 32 48; do
    file "$icons/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size," ||
        fail "no ${size}x${size} PNG icon"
done
grep -q '<svg' "$icons/scalable/apps/$id.svg" || fail "no scalable icon"
echo "installed desktop files of $id are valid"
