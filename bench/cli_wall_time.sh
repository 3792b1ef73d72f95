#!/usr/bin/env bash
# Whole-process cost of romwire-cli against baselines measured in the same
# run, as medians over several runs:
#  - remap of a 1 MiB image with all 28 pins crossed, against a durable copy
#    of the same file (dd conv=fsync: the remap's save is durable too);
#  - its peak memory, against 3 x the image + 8 MiB;
#  - remap --any-size of a 16 MiB image: peak memory, and time per MiB
#    against the 1 MiB remap (linear time gives about 1);
#  - detect on a 1 MiB probe and its read-back through that board, against
#    the 1 MiB remap, and its peak memory;
#  - detect on 1 MiB of a real program (the cmake binary) and its read-back
#    through that board, against the 1 MiB remap.
#
# Usage: bench/cli_wall_time.sh [BUILD_DIR] [RUNS]   (defaults: build 21)
# CORES=0,1 runs the whole measurement on those cores only (taskset), as on a
# 2-core machine. Needs bash 5 (EPOCHREALTIME) and GNU time at
# /usr/bin/time (Debian: time).
set -euo pipefail
if [ -n "${CORES:-}" ] && [ -z "${ROMWIRE_BENCH_PINNED:-}" ]; then
    exec env ROMWIRE_BENCH_PINNED=1 taskset -c "$CORES" bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-21}
cli=$build/cli/romwire-cli
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing: apt-get install time" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 1048576 /dev/urandom >"$work/image.bin"
head -c 16777216 /dev/urandom >"$work/big.bin"
wiring=bench/crossed_27C080.txt
"$cli" probe --chip 27C080 -o "$work/probe.bin"
"$cli" remap --inverse --wiring "$wiring" -o "$work/readback.bin" "$work/probe.bin"
head -c 1048576 "$(command -v cmake)" >"$work/program.bin"
"$cli" remap --inverse --wiring "$wiring" -o "$work/program-readback.bin" "$work/program.bin"

source bench/measuring.sh

remap=("$cli" remap --wiring "$wiring" -o "$work/chip.bin" "$work/image.bin")
copy=(dd if="$work/image.bin" of="$work/copy.bin" bs=1M conv=fsync status=none)
big=("$cli" remap --any-size --wiring "$wiring" -o "$work/big-chip.bin" "$work/big.bin")
detect=("$cli" detect --cpu-image "$work/readback.bin" --chip-image "$work/probe.bin" -o "$work/found.txt")
program=("$cli" detect --cpu-image "$work/program-readback.bin" --chip-image "$work/program.bin" -o "$work/program.txt")

# Warm the page cache and the binary, and check what is measured.
"${remap[@]}" && "${copy[@]}" && "${big[@]}" 2>/dev/null && "${detect[@]}" && "${program[@]}" 2>/dev/null
cmp -s "$work/image.bin" "$work/chip.bin" && { echo "the wiring changed nothing" >&2; exit 1; }
"$cli" remap --wiring "$work/found.txt" -o "$work/check.bin" "$work/readback.bin"
cmp -s "$work/check.bin" "$work/probe.bin" || { echo "the wiring detected does not remap the pair" >&2; exit 1; }
"$cli" remap --wiring "$work/program.txt" -o "$work/program-check.bin" "$work/program-readback.bin"
cmp -s "$work/program-check.bin" "$work/program.bin" || { echo "the wiring detected does not remap the program" >&2; exit 1; }

for name in remap copy big detect program; do : >"$work/$name.us"; done
for name in remap big detect; do : >"$work/$name.kib"; done
for _ in $(seq "$runs"); do
    wall "${remap[@]}" >>"$work/remap.us"
    wall "${copy[@]}" >>"$work/copy.us"
    wall "${big[@]}" 2>/dev/null >>"$work/big.us"
    wall "${detect[@]}" >>"$work/detect.us"
    wall "${program[@]}" 2>/dev/null >>"$work/program.us"
    peak "${remap[@]}" >>"$work/remap.kib"
    peak "${big[@]}" 2>/dev/null >>"$work/big.kib"
    peak "${detect[@]}" >>"$work/detect.kib"
done

echo "runs: $runs each${CORES:+, on cores $CORES}"
awk -v r="$(median <"$work/remap.us")" -v c="$(median <"$work/copy.us")" -v b="$(median <"$work/big.us")" \
    -v d="$(median <"$work/detect.us")" -v rk="$(median <"$work/remap.kib")" -v bk="$(median <"$work/big.kib")" \
    -v p="$(median <"$work/program.us")" \
    -v dk="$(median <"$work/detect.kib")" 'BEGIN {
    printf "remap 1 MiB, 28 pins crossed:  median %6.2f ms = %.2f x durable copy (dd conv=fsync, %.2f ms); target at most 2\n", r / 1000, r / c, c / 1000
    printf "  peak memory %.1f MiB; target at most 3 x 1 MiB + 8 MiB = 11 MiB\n", rk / 1024
    printf "remap 16 MiB, --any-size:      median %6.2f ms = %.2f x 16 times the 1 MiB remap (linear: about 1)\n", b / 1000, b / (16 * r)
    printf "  peak memory %.1f MiB; target at most 3 x 16 MiB + 8 MiB = 56 MiB\n", bk / 1024
    printf "detect 1 MiB probe pair:       median %6.2f ms = %.2f x the 1 MiB remap; target at most 1.2\n", d / 1000, d / r
    printf "  peak memory %.1f MiB; target at most 24 MiB\n", dk / 1024
    printf "detect 1 MiB program pair:     median %6.2f ms = %.2f x the 1 MiB remap; target at most 1.2\n", p / 1000, p / r
}'
