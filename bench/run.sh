#!/usr/bin/env bash
# Start-up benchmark: poster-calculator against bare-window, a plain Qt Widgets
# window with the same controls. Both run on a private Xvfb, interleaved
# (program, bare, program, bare…), each measured from outside by frame-probe:
# time from process start to the first complete frame, and peak resident
# memory (VmHWM). After the warm-up pairs, the medians and the ratios
# program/bare are printed on the last line; the exit status is 1 when a ratio
# is above its target.
#
# Then the Windows program against a bare Win32 window of ours with the same
# controls, captions, places, font and manifest (bench/BareWindow32.cpp),
# both under Wine on the same display, wine64 and, where the host runs
# 32-bit code, the 32-bit Wine: first paint, fully drawn and peak memory of
# the Wine process; the targets there are 1.15 for fully drawn and 1.10 for
# memory. The exit status is 1 when any ratio is above its target.
#
#   bash bench/run.sh            BENCH_PAIRS (15), BENCH_WARMUP (3)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source-path=SCRIPTDIR source=../scripts/lib/xserver.sh
source scripts/lib/xserver.sh

pairs=${BENCH_PAIRS:-15}
warmup=${BENCH_WARMUP:-3}

bash scripts/install-deps.sh bench
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build build -j"$(nproc)" --target poster-calculator frame-probe bare-window >/dev/null
bash scripts/install-deps.sh windows
for preset in win32 win64; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target poster-calculator bare-window-win32 >/dev/null
done
# shellcheck source-path=SCRIPTDIR source=../scripts/lib/wine.sh
source scripts/lib/wine.sh
# shellcheck source-path=SCRIPTDIR source=../scripts/lib/ia32.sh
source scripts/lib/ia32.sh

# On a shared machine other work adds noise to the wall-clock figures; where
# allowed, the X server and both programs run at a raised priority.
boost=()
nice -n -10 true 2>/dev/null && boost=(nice -n -10)

work=$(mktemp -d)
cleanup() {
    stop_wine
    stop_xserver
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
start_xserver 1280x1024x24 "${boost[@]}" || exit 2

# The same environment for both programs. Both draw with Qt's Windows style,
# the look the calculator's layout is made for, so both paint the same pixels.
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime QT_STYLE_OVERRIDE=Windows

probe() { # name program… → appends "name frame_ms hwm_kb cpu_ms paint_ms" to $results
    local name=$1 line
    shift
    line=$("${boost[@]}" ./build/bench/frame-probe -- "$@" 2>>"$work/probe.log" </dev/null) ||
        { cat "$work/probe.log" >&2; exit 2; }
    echo "$line" |
        sed -E 's/.*frame_ms=([0-9.]+).*hwm_kb=([0-9]+).*cpu_ms=([0-9.]+).*paint_ms=([0-9.]+).*/'"$name"' \1 \2 \3 \4/' \
        >>"$work/$results"
}

# Pairs of runs, interleaved: compare LABEL FRAME_TARGET MEMORY_TARGET -- PROGRAM… -- BARE…
# prints each pair, then the medians and ratios; false when a ratio misses.
compare() {
    local label=$1 frame_target=$2 memory_target=$3 program=() bare=()
    shift 4
    while [[ $1 != -- ]]; do program+=("$1"); shift; done
    shift
    bare=("$@")
    : >"$work/results"
    echo "$label: $warmup warm-up pairs, $pairs measured pairs${boost:+, priority raised}"
    for i in $(seq "$((warmup + pairs))"); do
        results=results
        ((i <= warmup)) && results=warmup
        probe program "${program[@]}"
        probe bare "${bare[@]}"
        tail -n 2 "$work/$results" | paste -sd' ' |
            awk -v i="$i" -v w="$warmup" '{ printf "%s %2d  program %7.1f ms %6d kB   bare %7.1f ms %6d kB\n",
                (i <= w ? "warm-up" : "pair   "), (i <= w ? i : i - w), $2, $3, $7, $8 }'
    done
    # Medians per program and column, then the verdict.
    awk -v ft="$frame_target" -v mt="$memory_target" -v label="$label" '
        function median(a, n,   i, j, t) {
            for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
            return n % 2 ? a[(n+1)/2] : (a[n/2] + a[n/2+1]) / 2
        }
        $1 == "program" { pf[++p] = $2; pm[p] = $3; pc[p] = $4; pp[p] = $5 }
        $1 == "bare"    { bf[++b] = $2; bm[b] = $3; bc[b] = $4; bp[b] = $5 }
        END {
            mpf = median(pf, p); mpm = median(pm, p); mpc = median(pc, p); mpp = median(pp, p)
            mbf = median(bf, b); mbm = median(bm, b); mbc = median(bc, b); mbp = median(bp, b)
            printf "%s: cpu time (whole run with teardown, not a target): program %.1f ms, bare %.1f ms\n", label, mpc, mbc
            printf "%s: first paint (not a target): program %.1f ms, bare %.1f ms, ratio %.3f\n", label, mpp, mbp, mpp / mbp
            rf = mpf / mbf; rm = mpm / mbm
            printf "%s: medians of %d pairs: program %.1f ms %d kB | bare %.1f ms %d kB | ratio fully drawn %.3f (target %.2f) memory %.3f (target %.2f) %s\n",
                label, p, mpf, mpm, mbf, mbm, rf, ft, rm, mt, (rf <= ft && rm <= mt ? "PASS" : "FAIL")
            exit !(rf <= ft && rm <= mt)
        }' "$work/results"
}

echo "display $DISPLAY"
verdict=0
compare "Qt" 1.10 1.10 -- ./build/poster-calculator -- ./build/bench/bare-window || verdict=1

# Under Wine, with its server kept running between the runs, as on a
# desktop where Wine is already up.
for bits in 64 32; do
    if [[ $bits == 32 ]] && ! host_runs_i386; then
        echo "Win32 (32-bit): skipped: $ia32_reason"
        continue
    fi
    start_wine "$bits" || exit 2
    # The prefix's files were written a moment ago, and the kernel keeps them
    # cached in the folios the writer made: on ext4 with large folios, 2 MB
    # ones. Where Wine's view of the theme file happens to start on a 2 MB
    # boundary, the kernel maps such a folio whole, and the one page the
    # program reads there counts as 2 MB resident (FilePmdMapped in smaps).
    # Which program's view lands so is luck of its address space. A desktop
    # reads these files from disk, in readahead's small folios; so the
    # large files are written back and dropped from the cache, to be read
    # again that way.
    "$wineserver" -w
    while IFS= read -r -d '' file; do
        sync "$file" && dd if="$file" iflag=nocache count=0 status=none
    done < <(find "$WINEPREFIX" -type f -size +2M -print0)
    compare "Win32 ($bits-bit, Wine)" 1.15 1.10 -- "$wine" "build-win$bits/poster-calculator.exe" \
        -- "$wine" "build-win$bits/bench/bare-window-win32.exe" || verdict=1
    stop_wine
done
sort -u "$work/probe.log" >&2
exit "$verdict"
