#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the examples of the README as a user would type them: every "$ "
# line of a fenced block, in a folder of its section's own, compared with the
# lines shown under it (standard output and standard error together). The
# images that the examples take are made here, from probe images (and
# srec_cat, for a load file), so that each example prints what the README
# shows.
# Usage: readme_examples.sh README.md ROMWIRE-CLI
set -u
readme=$1
cli=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$cli" "$work/bin/romwire-cli"
export PATH="$work/bin:$PATH"

# probe CHIP SEED FILE: a probe image as a stand-in for a real one.
probe() { romwire-cli probe --chip "$1" --seed "$2" -o "$3"; }
# patch FILE OFFSET HEX: puts the bytes HEX ("1122") at OFFSET.
patch() { xxd -r -p <<<"$3" | dd of="$1" bs=1 seek=$(($2)) conv=notrunc status=none; }

# The images of the section headed $1, in the current folder.
prepare() {
    case $1 in
    "Worked example: two address lines and two data lines crossed")
        probe 27C010 1 game.bin && patch game.bin 0 11224180
        probe 27C010 2 prg.bin && probe 27C010 3 chr.bin ;;
    "Worked example: a 27C256 with crossed high address lines")
        probe 27256 4 prg.bin && patch prg.bin 0x2000 1332d864
        probe 27128 5 chr.bin ;;
    "Other pairs, and lines they cannot tell apart")
        # A program that repeats in every 32 KiB bank: A15 and A16 select nothing.
        probe 27256 6 bank.bin && cat bank.bin bank.bin bank.bin bank.bin >game.bin && cp game.bin chip.bin ;;
    "Load files: Intel HEX and S-record")
        # A 16 KiB monitor program as an assembler writes it, for 0xC000.
        probe 27128 9 rom.bin && srec_cat rom.bin -binary -offset 0xC000 -o monitor.hex -intel ;;
    "When no wiring fits")
        probe 27C010 7 game.bin && probe 27C010 8 other.bin ;;
    "Worked example: two 8-bit chips on a 68000's bus")
        probe 27C010 9 game.bin && probe 27C010 10 high.bin && cat high.bin >>game.bin && rm high.bin
        patch game.bin 0 1122334455667788 ;;
    "A 16-bit EPROM: a 27C4096")
        probe 27C040 11 game.bin && patch game.bin 0 1122334455667788 ;;
    Checksums)
        probe 27C010 1 game.bin ;;
    "Dumps that are not clean")
        # Two bad bytes, three reads that differ, and A16 lost.
        probe 27C010 7 game.bin && cp game.bin chip.bin && patch chip.bin 0x1234 00 && patch chip.bin 0x1F000 FF
        cp chip.bin read1.bin && cp game.bin read2.bin && patch read2.bin 0x4000 00 && cp game.bin read3.bin
        head -c 65536 game.bin >half.bin && cat half.bin half.bin >mirrored.bin ;;
    esac
}

failures=0
section=
block=false
command=
expected=
# Compares what the command held in $command prints with $expected.
finish() {
    [ -n "$command" ] || return 0
    # As $(...) drops the output's trailing newlines, so the blank lines
    # before the next command go.
    while [[ $expected == *$'\n' ]]; do expected=${expected%$'\n'}; done
    local got
    got=$(cd "$work/$section" && bash -c "$command" 2>&1)
    if [ "$got" != "$expected" ]; then
        echo "README example differs: \$ $command"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got")
        failures=$((failures + 1))
    fi
    command=
    expected=
}

while IFS= read -r line; do
    if ! $block; then
        if [[ $line == "### "* ]]; then
            section=$(printf '%s' "${line#\#\#\# }" | tr -c 'A-Za-z0-9-' _)
            mkdir -p "$work/$section"
            (cd "$work/$section" && prepare "${line#\#\#\# }") || { echo "cannot make the images of: $line"; exit 1; }
        fi
        [[ $line == '```'* ]] && block=true
        continue
    fi
    if [[ $line == '```' ]]; then
        finish
        block=false
    elif [[ $line == '$ '* ]]; then
        finish
        command=${line#\$ }
    elif [ -n "$command" ]; then
        expected+=${expected:+$'\n'}$line
    fi
done <"$readme"

[ "$failures" -eq 0 ]
