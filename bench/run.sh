#!/usr/bin/env bash
# Start-up benchmark: poster-calculator against bare-window, a plain Qt Widgets
# window with the same controls. Both run on a private Xvfb, interleaved
# (program, bare, program, bare…), each measured from outside by frame-probe:
# time from process start to the first complete frame, and peak resident
# memory (VmHWM). After the warm-up pairs, the medians and the ratios
# program/bare are printed on the last line; the exit status is 1 when a ratio
# is above its target.
#
#   bash bench/run.sh            BENCH_PAIRS (15), BENCH_WARMUP (3)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source-path=SCRIPTDIR source=../scripts/lib/xserver.sh
source scripts/lib/xserver.sh

pairs=${BENCH_PAIRS:-15}
warmup=${BENCH_WARMUP:-3}
frame_target=1.10
memory_target=1.10

bash scripts/install-deps.sh bench
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build build -j"$(nproc)" --target poster-calculator frame-probe bare-window >/dev/null

# On a shared machine other work adds noise to the wall-clock figures; where
# allowed, the X server and both programs run at a raised priority.
boost=()
nice -n -10 true 2>/dev/null && boost=(nice -n -10)

work=$(mktemp -d)
cleanup() {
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

probe() { # name program → appends "name frame_ms hwm_kb cpu_ms" to the results
    local line
    line=$("${boost[@]}" ./build/bench/frame-probe -- "$2" 2>>"$work/probe.log" </dev/null) ||
        { cat "$work/probe.log" >&2; exit 2; }
    echo "$line" | sed -E 's/.*frame_ms=([0-9.]+).*hwm_kb=([0-9]+).*cpu_ms=([0-9.]+).*/'"$1"' \1 \2 \3/' \
        >>"$work/$3"
}

echo "display $DISPLAY, $warmup warm-up pairs, $pairs measured pairs${boost:+, priority raised}"
for i in $(seq "$((warmup + pairs))"); do
    results=results
    ((i <= warmup)) && results=warmup
    probe program ./build/poster-calculator "$results"
    probe bare ./build/bench/bare-window "$results"
    tail -n 2 "$work/$results" | paste -sd' ' |
        awk -v i="$i" -v w="$warmup" '{ printf "%s %2d  program %7.1f ms %6d kB   bare %7.1f ms %6d kB\n",
            (i <= w ? "warm-up" : "pair   "), (i <= w ? i : i - w), $2, $3, $6, $7 }'
done
sort -u "$work/probe.log" >&2

# Medians per program and column, then the verdict on the last line.
awk -v ft="$frame_target" -v mt="$memory_target" '
    function median(a, n,   i, j, t) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
        return n % 2 ? a[(n+1)/2] : (a[n/2] + a[n/2+1]) / 2
    }
    $1 == "program" { pf[++p] = $2; pm[p] = $3; pc[p] = $4 }
    $1 == "bare"    { bf[++b] = $2; bm[b] = $3; bc[b] = $4 }
    END {
        mpf = median(pf, p); mpm = median(pm, p); mpc = median(pc, p)
        mbf = median(bf, b); mbm = median(bm, b); mbc = median(bc, b)
        printf "cpu time (whole run with teardown, not a target): program %.1f ms, bare %.1f ms\n", mpc, mbc
        rf = mpf / mbf; rm = mpm / mbm
        printf "medians of %d pairs: poster-calculator %.1f ms %d kB | bare %.1f ms %d kB | ratio frame %.3f (target %.2f) memory %.3f (target %.2f) %s\n",
            p, mpf, mpm, mbf, mbm, rf, ft, rm, mt, (rf <= ft && rm <= mt ? "PASS" : "FAIL")
        exit !(rf <= ft && rm <= mt)
    }' "$work/results"
