# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the measuring scripts in this folder. Needs bash 5
# (EPOCHREALTIME), GNU time at /usr/bin/time (Debian: time) and $work, a
# scratch folder.

# Microseconds that one run of the command takes, measured without a fork
# inside the interval.
wall() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    local end=$EPOCHREALTIME
    echo $(( (${end/./} - ${start/./}) ))
}

# Peak resident memory of one run, in KiB.
peak() {
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null
    cat "$work/peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
