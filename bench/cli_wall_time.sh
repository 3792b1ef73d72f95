#!/usr/bin/env bash
# Whole-process cost of `romwire-cli remap` for one 1 MiB image with a
# 28-pin wiring file: median wall time and peak memory over several runs,
# beside a plain `cp` of the same file measured in the same run, and the
# engine's own passes from the benchmark when it is built.
#
# Usage: bench/cli_wall_time.sh [BUILD_DIR] [RUNS]   (defaults: build 21)
# Needs bash 5 (EPOCHREALTIME) and GNU time at /usr/bin/time (Debian: time).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-21}
cli=$build/cli/romwire-cli
bench=$build/bench/romwire_remap_bench
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing: apt-get install time" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 1048576 /dev/urandom >"$work/image.bin"

remap=("$cli" remap --wiring bench/crossed_27C080.txt -o "$work/chip.bin" "$work/image.bin")
copy=(cp "$work/image.bin" "$work/copy.bin")

source bench/measuring.sh

"${remap[@]}" && "${copy[@]}" # warm the page cache and the binary
cmp -s "$work/image.bin" "$work/chip.bin" && { echo "the wiring changed nothing" >&2; exit 1; }
: >"$work/remap.us"; : >"$work/copy.us"; : >"$work/remap.kib"; : >"$work/copy.kib"
for _ in $(seq "$runs"); do
    wall "${remap[@]}" >>"$work/remap.us"
    wall "${copy[@]}" >>"$work/copy.us"
    peak "${remap[@]}" >>"$work/remap.kib"
    peak "${copy[@]}" >>"$work/copy.kib"
done

remap_us=$(median <"$work/remap.us")
copy_us=$(median <"$work/copy.us")
remap_kib=$(median <"$work/remap.kib")
copy_kib=$(median <"$work/copy.kib")
remap_max_kib=$(sort -n "$work/remap.kib" | tail -1)
echo "runs: $runs each, 1 MiB image, 28-pin wiring file"
awk -v r="$remap_us" -v c="$copy_us" -v rk="$remap_kib" -v rm="$remap_max_kib" -v ck="$copy_kib" 'BEGIN {
    printf "romwire-cli remap: median wall %.2f ms, median peak RSS %.1f MiB (max %.1f MiB)\n", r / 1000, rk / 1024, rm / 1024
    printf "cp:                median wall %.2f ms, median peak RSS %.1f MiB\n", c / 1000, ck / 1024
    printf "ratio remap / cp:  %.1f\n", r / c
}'

if [ -x "$bench" ]; then
    engine_ms=$("$bench" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true 2>/dev/null |
        awk '$1 ~ /WholeRemap.*_median$/ { print $2 }')
    awk -v r="$remap_us" -v e="$engine_ms" 'BEGIN {
        printf "engine passes (benchmark median): %.2f ms; ratio remap / engine: %.2f (target under 3)\n", e, r / 1000 / e
    }'
fi
