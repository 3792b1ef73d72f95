#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process cost of romwire-cli against baselines measured in the same
# run, as medians over several runs:
#  - remap of a 1 MiB image with all 28 pins crossed, against a durable copy
#    of the same file (dd conv=fsync: the remap's save is durable too);
#  - its peak memory, against 5 MiB;
#  - remap --any-size of a 16 MiB image, against a durable copy of that
#    image, and its peak memory, against 2 x the image;
#  - detect on a 1 MiB probe and its read-back through that board, against
#    the 1 MiB remap, and its peak memory;
#  - detect on 1 MiB of a real program (the cmake binary) and its read-back
#    through that board, against the 1 MiB remap;
#  - split of a 2 MiB word-wide image into two 1 MiB chips, every pin of both
#    crossed, against the 1 MiB remap measured beside it, and its peak memory.
#  - remap of the 1 MiB image from and to Intel HEX, against the same remap
#    of raw binary.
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
big_copy=(dd if="$work/big.bin" of="$work/big-copy.bin" bs=1M conv=fsync status=none)
detect=("$cli" detect --cpu-image "$work/readback.bin" --chip-image "$work/probe.bin" -o "$work/found.txt")
program=("$cli" detect --cpu-image "$work/program-readback.bin" --chip-image "$work/program.bin" -o "$work/program.txt")

# Warm the page cache and the binary, and check what is measured.
"${remap[@]}" && "${copy[@]}" && "${big[@]}" 2>/dev/null && "${big_copy[@]}" && "${detect[@]}" && "${program[@]}" 2>/dev/null
cmp -s "$work/image.bin" "$work/chip.bin" && { echo "the wiring changed nothing" >&2; exit 1; }
"$cli" remap --wiring "$work/found.txt" -o "$work/check.bin" "$work/readback.bin"
cmp -s "$work/check.bin" "$work/probe.bin" || { echo "the wiring detected does not remap the pair" >&2; exit 1; }
"$cli" remap --wiring "$work/program.txt" -o "$work/program-check.bin" "$work/program-readback.bin"
cmp -s "$work/program-check.bin" "$work/program.bin" || { echo "the wiring detected does not remap the program" >&2; exit 1; }

for name in remap copy big big_copy detect program; do : >"$work/$name.us"; done
for name in remap big detect; do : >"$work/$name.kib"; done
for _ in $(seq "$runs"); do
    wall "${remap[@]}" >>"$work/remap.us"
    wall "${copy[@]}" >>"$work/copy.us"
    wall "${big[@]}" 2>/dev/null >>"$work/big.us"
    wall "${big_copy[@]}" >>"$work/big_copy.us"
    wall "${detect[@]}" >>"$work/detect.us"
    wall "${program[@]}" 2>/dev/null >>"$work/program.us"
    peak "${remap[@]}" >>"$work/remap.kib"
    peak "${big[@]}" 2>/dev/null >>"$work/big.kib"
    peak "${detect[@]}" >>"$work/detect.kib"
done

echo "runs: $runs each${CORES:+, on cores $CORES}"
awk -v r="$(median <"$work/remap.us")" -v c="$(median <"$work/copy.us")" -v b="$(median <"$work/big.us")" \
    -v bc="$(median <"$work/big_copy.us")" \
    -v d="$(median <"$work/detect.us")" -v rk="$(median <"$work/remap.kib")" -v bk="$(median <"$work/big.kib")" \
    -v p="$(median <"$work/program.us")" \
    -v dk="$(median <"$work/detect.kib")" 'BEGIN {
    printf "remap 1 MiB, 28 pins crossed:  median %6.2f ms = %.2f x durable copy (dd conv=fsync, %.2f ms); target at most 1.25\n", r / 1000, r / c, c / 1000
    printf "  peak memory %.1f MiB; target at most 5 MiB\n", rk / 1024
    printf "remap 16 MiB, --any-size:      median %6.2f ms = %.2f x durable copy of 16 MiB (%.2f ms); target at most 1.5\n", b / 1000, b / bc, bc / 1000
    printf "  peak memory %.1f MiB; target at most 2 x 16 MiB = 32 MiB\n", bk / 1024
    printf "detect 1 MiB probe pair:       median %6.2f ms = %.2f x the 1 MiB remap; target at most 1.2\n", d / 1000, d / r
    printf "  peak memory %.1f MiB; target at most 24 MiB\n", dk / 1024
    printf "detect 1 MiB program pair:     median %6.2f ms = %.2f x the 1 MiB remap; target at most 1.2\n", p / 1000, p / r
}'

# --output-dir batches of 32 KiB images: 300 of them against a shell loop of
# 300 durable copies (dd conv=fsync), 3,000 against 300 (linear: about 10),
# and the peak memory of both, which the number of images should not drive.
head -c $((3000 * 32768)) /dev/urandom | split -b 32768 -a 4 -d - "$work/batch-"
mkdir "$work/batch-out" "$work/batch-copies"
many=("$work"/batch-????)
few=("${many[@]:0:300}")
batch_few=("$cli" remap --pin 10=A1 --pin 9=A0 --output-dir "$work/batch-out" "${few[@]}")
batch_many=("$cli" remap --pin 10=A1 --pin 9=A0 --output-dir "$work/batch-out" "${many[@]}")
copy_loop() {
    local image
    for image in "${few[@]}"; do
        dd if="$image" of="$work/batch-copies/${image##*/}" bs=1M conv=fsync status=none
    done
}
"${batch_many[@]}" && copy_loop
cmp -s "${few[0]}" "$work/batch-out/${few[0]##*/}" && { echo "the batch's wiring changed nothing" >&2; exit 1; }

for name in batch-few batch-many copy-loop; do : >"$work/$name.us"; done
for name in batch-few batch-many; do : >"$work/$name.kib"; done
for _ in $(seq "$runs"); do
    wall "${batch_few[@]}" >>"$work/batch-few.us"
    wall copy_loop >>"$work/copy-loop.us"
    wall "${batch_many[@]}" >>"$work/batch-many.us"
done
for _ in 1 2 3; do
    peak "${batch_few[@]}" >>"$work/batch-few.kib"
    peak "${batch_many[@]}" >>"$work/batch-many.kib"
done
awk -v f="$(median <"$work/batch-few.us")" -v m="$(median <"$work/batch-many.us")" \
    -v c="$(median <"$work/copy-loop.us")" -v fk="$(median <"$work/batch-few.kib")" \
    -v mk="$(median <"$work/batch-many.kib")" 'BEGIN {
    printf "batch of 300 x 32 KiB:         median %6.2f ms = %.2f x a loop of 300 dd conv=fsync (%.2f ms); target at most 0.5\n", f / 1000, f / c, c / 1000
    printf "batch of 3000 x 32 KiB:        median %6.2f ms = %.2f x the batch of 300; target at most 10.5\n", m / 1000, m / f
    printf "  peak memory %.1f MiB for 300, %.1f MiB for 3000\n", fk / 1024, mk / 1024
}'

# split of a 2 MiB word-wide image into two 27C080s, each with all 28 pins
# crossed (the high-byte chip's data pins on D8..D15), beside the 1 MiB remap.
head -c 2097152 /dev/urandom >"$work/words.bin"
awk -F= '/=D[0-7]$/ { print $1 "=D" substr($2, 2) + 8; next } { print }' "$wiring" >"$work/high.txt"
split_words=("$cli" split "$work/words.bin" --byte-order big --low-wiring "$wiring" --high-wiring "$work/high.txt"
    --low-output "$work/low.bin" --high-output "$work/high.bin")
"${split_words[@]}" && "${remap[@]}"
"$cli" merge --byte-order big --low-wiring "$wiring" --high-wiring "$work/high.txt" --low-chip-image "$work/low.bin" \
    --high-chip-image "$work/high.bin" -o "$work/words-back.bin"
cmp -s "$work/words.bin" "$work/words-back.bin" || { echo "merge does not give the split image back" >&2; exit 1; }
for name in split_words remap_beside; do : >"$work/$name.us"; done
: >"$work/split_words.kib"
for _ in $(seq "$runs"); do
    wall "${split_words[@]}" >>"$work/split_words.us"
    wall "${remap[@]}" >>"$work/remap_beside.us"
done
for _ in 1 2 3; do
    peak "${split_words[@]}" >>"$work/split_words.kib"
done
awk -v s="$(median <"$work/split_words.us")" -v r="$(median <"$work/remap_beside.us")" \
    -v sk="$(median <"$work/split_words.kib")" 'BEGIN {
    printf "split 2 MiB into two 1 MiB:    median %6.2f ms = %.2f x the 1 MiB remap (%.2f ms); target at most 2.5\n", s / 1000, s / r, r / 1000
    printf "  peak memory %.1f MiB\n", sk / 1024
}'

# Intel HEX of the 1 MiB image: read, written, and both, side by side with
# the raw-binary remap of the same image; target at most 3 x each.
"$cli" remap --inverse --wiring "$wiring" -o "$work/image.hex" "$work/image.bin"
raw=("$cli" remap --wiring "$wiring" -o "$work/raw-chip.bin" "$work/image.bin")
hex_in=("$cli" remap --wiring "$wiring" -o "$work/from-hex.bin" "$work/image.hex")
hex_out=("$cli" remap --wiring "$wiring" -o "$work/chip.hex" "$work/image.bin")
hex_both=("$cli" remap --wiring "$wiring" -o "$work/both.hex" "$work/image.hex")
"${raw[@]}" && "${hex_in[@]}" && "${hex_out[@]}" && "${hex_both[@]}"
cmp -s "$work/from-hex.bin" "$work/image.bin" || { echo "the HEX read is not the image written" >&2; exit 1; }
"$cli" remap --inverse --wiring "$wiring" -o "$work/hex-back.bin" "$work/chip.hex"
cmp -s "$work/hex-back.bin" "$work/image.bin" || { echo "the HEX written does not read back" >&2; exit 1; }

for name in raw hex_in hex_out hex_both; do : >"$work/$name.us"; done
for _ in $(seq "$runs"); do
    wall "${raw[@]}" >>"$work/raw.us"
    wall "${hex_in[@]}" >>"$work/hex_in.us"
    wall "${hex_out[@]}" >>"$work/hex_out.us"
    wall "${hex_both[@]}" >>"$work/hex_both.us"
done
awk -v r="$(median <"$work/raw.us")" -v i="$(median <"$work/hex_in.us")" -v o="$(median <"$work/hex_out.us")" \
    -v b="$(median <"$work/hex_both.us")" 'BEGIN {
    printf "remap 1 MiB, raw binary:       median %6.2f ms\n", r / 1000
    printf "  Intel HEX in:                median %6.2f ms = %.2f x raw; target at most 3\n", i / 1000, i / r
    printf "  Intel HEX out:               median %6.2f ms = %.2f x raw; target at most 3\n", o / 1000, o / r
    printf "  Intel HEX in and out:        median %6.2f ms = %.2f x raw; target at most 3\n", b / 1000, b / r
}'

# detect on dumps that are not clean, side by side with the 1 MiB remap of
# the same image: --tolerate 16 with 16 flipped bits, and the fault report
# for a chip image with mirrored halves (A19 lost).
cp "$work/chip.bin" "$work/flipped.bin"
for k in $(seq 16); do
    at=$((k * 65521))
    byte=$(od -An -tu1 -j "$at" -N1 "$work/flipped.bin")
    printf "\\x$(printf %02x $((byte ^ 1 << (k % 8))))" | dd of="$work/flipped.bin" bs=1 seek="$at" conv=notrunc status=none
done
head -c 524288 "$work/chip.bin" >"$work/half.bin"
cat "$work/half.bin" "$work/half.bin" >"$work/mirrored.bin"
tolerant=("$cli" detect --cpu-image "$work/image.bin" --chip-image "$work/flipped.bin" --tolerate 16 -o "$work/tolerant.txt")
faults=("$cli" detect --cpu-image "$work/image.bin" --chip-image "$work/mirrored.bin" -o "$work/faults.txt")
"${tolerant[@]}" 2>/dev/null
[ "$("$cli" remap --wiring "$work/tolerant.txt" -o - "$work/image.bin" | cmp -l - "$work/flipped.bin" | wc -l)" = 16 ] ||
    { echo "the wiring tolerated does not leave the 16 flipped bytes" >&2; exit 1; }
if "${faults[@]}" 2>"$work/faults.err" || ! grep -q mirrored "$work/faults.err"; then
    echo "the fault report does not name the mirrored halves" >&2
    exit 1
fi
for name in remap tolerant faults; do : >"$work/$name.us"; done
for _ in $(seq "$runs"); do
    wall "${remap[@]}" >>"$work/remap.us"
    wall "${tolerant[@]}" 2>/dev/null >>"$work/tolerant.us"
    wall "${faults[@]}" 2>/dev/null >>"$work/faults.us" || true
done
awk -v r="$(median <"$work/remap.us")" -v t="$(median <"$work/tolerant.us")" -v f="$(median <"$work/faults.us")" 'BEGIN {
    printf "remap 1 MiB, the same image:   median %6.2f ms\n", r / 1000
    printf "detect --tolerate 16, 16 bits: median %6.2f ms = %.2f x the remap; target at most 4\n", t / 1000, t / r
    printf "detect fault report, mirrored: median %6.2f ms = %.2f x the remap; target at most 2\n", f / 1000, f / r
}'
