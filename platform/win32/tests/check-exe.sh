#!/usr/bin/env bash
# What a Windows user gets: a GUI program for the expected machine that needs
# only Windows' own DLLs, with the 32x32 icon, version information and the
# manifest for themed controls and per-monitor pixel density; stripped of
# symbols and debug sections; its version information naming the company and
# the copyright, and every resource filed under Russian, the language of its
# text.
#   check-exe.sh EXE OBJDUMP i386|x86-64 WINDRES
set -euo pipefail
exe=$1 objdump=$2 machine=$3 windres=$4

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

# Stripped: the static C++ runtime's debug sections alone would double its size.
debug_sections=$("$objdump" -h "$exe" | awk '$2 ~ /^\.debug/ {print $2}' | tr '\n' ' ')
[[ -z $debug_sections ]] || fail "debug sections left in: $debug_sections"
"$objdump" -t "$exe" | grep -qx 'no symbols' || fail "the symbol table is left in"

# The resources as a resource script: the version strings, and the language
# each resource is filed under (LANGUAGE lines, where it changes).
script=$("$windres" -i "$exe" -O rc)
for field in CompanyName LegalCopyright FileDescription ProductName FileVersion; do
    grep -qE "VALUE \"$field\", L?\"[^\"]+\"" <<<"$script" || fail "version information lacks $field"
done
grep -q 'BLOCK "041904B0"' <<<"$script" || fail "the version strings are not Russian/Unicode (041904B0)"
grep -q 'VALUE "Translation", 0x419, 1200' <<<"$script" || fail "the translation is not 0x419, 1200"
languages=$(grep '^LANGUAGE ' <<<"$script" | sort -u)
[[ $languages == 'LANGUAGE 25, 1' ]] ||
    fail "resources not all Russian (LANGUAGE 25, 1): ${languages//$'\n'/; }"

if ((failures > 0)); then
    echo "resources found (type name size):"
    echo "$resources"
    exit 1
fi
echo "ok: $format, Windows GUI, imports: $(tr '\n' ' ' <<<"$dlls")"
