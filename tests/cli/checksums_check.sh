#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# romwire-cli sum held against other tools on a few images: wc for the size,
# od and awk for the 16-bit sum, gzip's trailer (CRC32, little-endian) for
# CRC32, and sha256sum for SHA-256.
# Usage: checksums_check.sh ROMWIRE-CLI
set -euo pipefail
cli=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

head -c 1 /dev/urandom >one.bin
head -c 1001 /dev/urandom >"odd size.bin"
head -c 1048576 /dev/urandom >big.bin
# 65537 bytes of 0xFF: the sum wraps past 16 bits many times.
head -c 65537 /dev/zero | tr '\0' '\377' >erased.bin
files=(one.bin "odd size.bin" big.bin erased.bin)

# The line that sum must print for each file.
expected() {
    local file size sum16 crc sha
    for file in "$@"; do
        size=$(($(wc -c <"$file")))
        sum16=$(od -An -v -tu1 "$file" | awk '{ for (i = 1; i <= NF; i++) s += $i } END { printf "%04x", s % 65536 }')
        crc=$(gzip -c <"$file" | tail -c 8 | od -An -N4 -tx1 | awk '{ printf "%s%s%s%s", $4, $3, $2, $1 }')
        sha=$(sha256sum <"$file" | cut -d ' ' -f 1)
        printf '%s %s %s %s %s\n' "$size" "$sum16" "$crc" "$sha" "$file"
    done
}

diff <(expected "${files[@]}") <("$cli" sum "${files[@]}")
