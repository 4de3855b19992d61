#!/usr/bin/env bash
# Debian's package checker has nothing to say against the package: no error
# and no warning (its notes, shown too, are advice). Every override the
# package carries says why, in a comment right above it.
#   lintian.sh DIR    (DIR holds the one .deb)
set -euo pipefail
debs=("$1"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || {
    echo "FAIL: expected one package in $1, found: ${debs[*]}"
    exit 1
}
deb=${debs[0]}

status=0
# lintian warns when run as root (CI is); that line is no finding.
out=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || status=$?
out=$(grep -v 'running with root privileges is not recommended' <<<"$out" || true)
[[ -n $out ]] && echo "$out"
if ((status != 0)) || grep -qE '^[EW]: ' <<<"$out"; then
    echo "FAIL: lintian reports errors or warnings (status $status)"
    exit 1
fi

overrides=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/lintian/overrides/poster-calculator \
    2>/dev/null || true)
uncommented=$(awk '/^#/ { said = 1; next } /^[[:space:]]*$/ { said = 0; next }
                   { if (!said) print; said = 0 }' <<<"$overrides")
if [[ -n $uncommented ]]; then
    echo "FAIL: overrides without a comment saying why: $uncommented"
    exit 1
fi
echo "lintian: no errors or warnings in $(basename "$deb")"
