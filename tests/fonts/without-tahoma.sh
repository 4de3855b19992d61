#!/usr/bin/env bash
# Runs a command where there is no Tahoma: the folder Debian's fonts-wine
# keeps it in is hidden in a private mount namespace, and the program takes
# the desktop's substitute.
#   without-tahoma.sh COMMAND [ARGUMENT...]
set -euo pipefail
fonts=/usr/share/wine/fonts
if [[ -z "${IN_NAMESPACE:-}" ]]; then
    if ! unshare --mount true 2>/dev/null; then
        echo "SKIP: no private mount namespace here"
        exit 77
    fi
    IN_NAMESPACE=1 exec unshare --mount bash "$0" "$@"
fi
empty=$(mktemp -d)
trap 'rmdir "$empty"' EXIT
if [[ -d $fonts ]]; then
    mount --bind "$empty" "$fonts"
fi
if fc-list : family 2>/dev/null | grep -qi tahoma; then
    echo "SKIP: fontconfig itself knows a Tahoma"
    exit 77
fi
"$@"
