#!/usr/bin/env bash
# Makes the published packages twice, as two people would from their own
# checkouts of the same commit: two copies of the source tree in folders of
# different names and depths, their files dated differently (as a checkout
# dates them by when it happened), each packed by scripts/package.sh with the
# date of the last commit. Leaves OUT/one and OUT/two, each with the .deb and
# the Windows zip, for the tests that compare and inspect them.
#   build-twice.sh SOURCE_DIR OUT
# The copies hold the files git knows of (committed or not) and any new ones it
# does not ignore, as they are on disk now.
set -euo pipefail
src=$(cd "$1" && pwd)
out=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || fail "$src is not a git checkout"
SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
trees=("$out/tree-a" "$out/a/much/deeper/second-tree")
dates=("2001-02-03 04:05:06" "now")
for i in 0 1; do
    tree=${trees[$i]}
    mkdir -p "$tree"
    git -C "$src" ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            [[ -e $src/$file ]] && printf '%s\0' "$file"
        done |
        tar -C "$src" --null -T - -cf - | tar -C "$tree" -xf - --touch
    find "$tree" -exec touch -h -d "${dates[$i]}" {} +
done

for i in 0 1; do
    name=$([[ $i -eq 0 ]] && echo one || echo two)
    log=$out/$name.log
    echo "building the packages in ${trees[$i]}"
    if ! bash "${trees[$i]}/scripts/package.sh" "$out/$name" >"$log" 2>&1; then
        tail -n 40 "$log"
        fail "scripts/package.sh failed in ${trees[$i]} (log: $log)"
    fi
done
# The packages are all that the other tests read.
rm -rf "$out/tree-a" "$out/a"
ls -l "$out/one" "$out/two"
