#!/usr/bin/env bash
# What a Windows user gets: a GUI program for the expected machine that needs
# only Windows' own DLLs, with the 32x32 icon, version information and the
# manifest for themed controls and per-monitor pixel density.
#   check-exe.sh EXE OBJDUMP i386|x86-64
set -euo pipefail
exe=$1 objdump=$2 machine=$3

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

header=$("$objdump" -f "$exe")
headers=$("$objdump" -p "$exe")

case $machine in
i386) format=pei-i386 magic=010b ;;
x86-64) format=pei-x86-64 magic=020b ;;
*) echo "unknown machine $machine" && exit 2 ;;
esac
grep -q "file format $format" <<<"$header" || fail "not $format: $(head -2 <<<"$header" | tail -1)"
grep -qE "^Magic[[:space:]]+$magic" <<<"$headers" || fail "optional header magic is not $magic"
grep -qE '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "subsystem is not Windows GUI (2)"

# Windows' own DLLs only: no C/C++ runtime or thread library of the compiler.
system_dlls='^(kernel32|user32|gdi32|shell32|comctl32|ole32|oleacc|advapi32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
dlls=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$headers")
[[ -n $dlls ]] || fail "no imported DLLs found"
for dll in $dlls; do
    [[ $dll =~ $system_dlls ]] || fail "imports $dll, which is not part of Windows"
done

# Resources as "type name size" (hex), from the resource directory listing.
resources=$(awk '
    /^[0-9a-f]+   Entry: ID:/     { type = $4 }
    /^[0-9a-f]+     Entry: ID:/   { name = $4 }
    /Leaf: Addr:/                 { size = $6; print type, name, size }
' <<<"$headers" | tr -d ',')
has() { grep -qx "$1" <<<"$resources"; }
# One icon image of 32x32 at 32 bits: header 40 + colour 4096 + mask 128 bytes.
has '0x000003 0x000001 0x0010a8' || fail "no 32x32 32-bit icon image"
grep -q '^0x00000e 0x000001 ' <<<"$resources" || fail "no icon group with id 1"
grep -q '^0x000010 0x000001 ' <<<"$resources" || fail "no version information"
grep -q '^0x000018 0x000001 ' <<<"$resources" || fail "no application manifest"
grep -qa 'Microsoft.Windows.Common-Controls' "$exe" || fail "manifest does not ask for common controls 6"
grep -qa 'PerMonitorV2' "$exe" || fail "manifest does not declare per-monitor pixel density"

if ((failures > 0)); then
    echo "resources found (type name size):"
    echo "$resources"
    exit 1
fi
echo "ok: $format, Windows GUI, imports: $(tr '\n' ' ' <<<"$dlls")"
