#!/usr/bin/env bash
# Whole-process cost of `romwire-cli detect` on a 1 MiB pair: median wall
# time and peak memory over several runs, for the walk-through's pair (a
# probe burnt into the chip and what the CPU reads back through a board
# with all 28 pins crossed) and for a pseudo-random image and its chip image.
# Each wiring found is checked by remapping with it.
#
# Usage: bench/detect_wall_time.sh [BUILD_DIR] [RUNS]   (defaults: build 21)
# Needs bash 5 (EPOCHREALTIME) and GNU time at /usr/bin/time (Debian: time).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-21}
cli=$build/cli/romwire-cli
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing: apt-get install time" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cli" probe --chip 27C080 -o "$work/probe.bin"
"$cli" remap --inverse --wiring bench/crossed_27C080.txt -o "$work/readback.bin" "$work/probe.bin"
head -c 1048576 /dev/urandom >"$work/random.bin"
"$cli" remap --wiring bench/crossed_27C080.txt -o "$work/random-chip.bin" "$work/random.bin"

source bench/measuring.sh

# measure NAME CPU_IMAGE CHIP_IMAGE
measure() {
    local name=$1 cpu=$2 chip=$3
    local detect=("$cli" detect --cpu-image "$cpu" --chip-image "$chip" -o "$work/found.txt")
    "${detect[@]}" # warms the page cache and the binary
    "$cli" remap --wiring "$work/found.txt" -o "$work/check.bin" "$cpu"
    cmp -s "$work/check.bin" "$chip" || { echo "$name: the wiring found does not remap the pair" >&2; exit 1; }
    : >"$work/us"; : >"$work/kib"
    for _ in $(seq "$runs"); do
        wall "${detect[@]}" >>"$work/us"
        peak "${detect[@]}" >>"$work/kib"
    done
    awk -v n="$name" -v us="$(median <"$work/us")" -v lo="$(sort -n "$work/us" | head -1)" \
        -v hi="$(sort -n "$work/us" | tail -1)" -v kib="$(median <"$work/kib")" 'BEGIN {
        printf "%-32s median wall %.1f ms (min %.1f, max %.1f), median peak RSS %.1f MiB\n", n, us / 1000, lo / 1000, hi / 1000, kib / 1024
    }'
}

echo "runs: $runs each, 1 MiB pairs, 28 pins crossed"
measure "detect, probe read back:" "$work/readback.bin" "$work/probe.bin"
measure "detect, pseudo-random image:" "$work/random.bin" "$work/random-chip.bin"
