#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop reads
# there: the desktop entry and the metainfo pass their validators, the icon is
# there at every size of the theme with its picture clear of the edges, and the names that tie entry, metainfo,
# icons and program together all match.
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

# The entry is in one main category (a second one would show it twice in
# menus), which leaves the validator nothing to say, not even a hint.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate: $out"
# Pedantic, for the notes too; what the validator of Debian 12 (AppStream
# 0.16) does not know yet, such as <developer>, comes out as an info (I:).
out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli: $out"
if grep -qE '^[EW]: ' <<<"$out"; then
    fail "appstreamcli: $out"
fi
summary=$(sed -n 's:.*<summary>\(.*\)</summary>.*:\1:p' "$metainfo")
chars=$(printf '%s' "$summary" | LC_ALL=C.UTF-8 wc -m)
((chars <= 35)) || fail "the summary has $chars characters, more than 35: $summary"

key() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(key Icon) == "$id" ]] || fail "Icon is '$(key Icon)', not $id"
[[ -x $prefix/bin/$(key Exec) ]] || fail "Exec '$(key Exec)' is not an installed program"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"

# Every size the hicolor theme's menus, launchers and docks ask for; each
# picture leaves at least one pixel free at every edge, so neighbouring icons
# never touch.
icons=$prefix/share/icons/hicolor
for size in 16 24 32 48 64 128 256; do
    png=$icons/${size}x${size}/apps/$id.png
    file "$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
        fail "no ${size}x${size} RGBA PNG icon"
    read -r w h x y < <(convert "$png" -alpha extract -trim -format '%w %h %X %Y\n' info:)
    ((x > 0 && y > 0 && x + w < size && y + h < size)) ||
        fail "the ${size}x${size} icon's picture (${w}x$h at $x,$y) touches the edge"
done
grep -q '<svg' "$icons/scalable/apps/$id.svg" || fail "no scalable icon"
echo "installed desktop files of $id are valid"
