#!/usr/bin/env bash
# The packages of two builds of the same commit must be the same bytes: the
# same file names, and each file identical. For any that differ, says which
# members of the package differ and how (diffoscope's report when it is
# installed, else sizes, modes and times from the listings and the differing
# members' names).
#   compare-builds.sh DIR_A DIR_B
set -euo pipefail
a=$1 b=$2

listing() { (cd "$1" && find . -maxdepth 1 -type f \( -name '*.deb' -o -name '*.zip' \) | sort); }
list_a=$(listing "$a")
list_b=$(listing "$b")
if [[ -z $list_a ]]; then
    echo "FAIL: no packages in $a"
    exit 1
fi
if [[ $list_a != "$list_b" ]]; then
    echo "FAIL: the builds made different files:"
    diff <(echo "$list_a") <(echo "$list_b") || true
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Unpacks a package into a folder: a .deb's control and data, a zip's files.
unpack() {
    mkdir -p "$2"
    case $1 in
    *.deb)
        dpkg-deb -e "$1" "$2/DEBIAN"
        dpkg-deb -x "$1" "$2"
        ;;
    *.zip) (cd "$2" && unzip -q "$1") ;;
    esac
}
# A listing of a package's members with sizes, modes and times.
members() {
    case $1 in
    *.deb) dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time ;;
    *.zip) unzip -Zl "$1" ;;
    esac
}

failures=0
while IFS= read -r name; do
    name=${name#./}
    if cmp -s "$a/$name" "$b/$name"; then
        echo "same: $name ($(stat -c %s "$a/$name") bytes)"
        continue
    fi
    failures=$((failures + 1))
    echo "FAIL: $name differs between the two builds"
    if command -v diffoscope >/dev/null; then
        diffoscope --text - --max-report-size 200000 "$a/$name" "$b/$name" || true
        continue
    fi
    diff <(members "$a/$name") <(members "$b/$name") | head -n 60 | sed 's/^/    /' || true
    unpack "$(cd "$a" && pwd)/$name" "$work/$name/a"
    unpack "$(cd "$b" && pwd)/$name" "$work/$name/b"
    (cd "$work/$name/a" && find . -type f | sort) | while IFS= read -r member; do
        cmp -s "$work/$name/a/$member" "$work/$name/b/$member" ||
            echo "    member differs: ${member#./} ($(cmp "$work/$name/a/$member" \
                "$work/$name/b/$member" 2>&1 | head -n 1))"
    done
done <<<"$list_a"
((failures == 0)) || exit 1
echo "the two builds gave the same bytes"
