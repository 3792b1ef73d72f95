#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's command line: --help and --version answer on standard output
# with status 0 without reaching a display, and an option that is neither
# the window's nor Qt's is refused in Qt's words, before any window opens.
# Usage: window_command_line_test.sh ROMWIRE
set -u
romwire=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# matches PATTERN FILE
matches() { if [ -z "$1" ]; then [ ! -s "$2" ]; else grep -Eq -- "$1" "$2"; fi; }
# check PLATFORM STATUS OUT_PATTERN ERR_PATTERN ARGUMENTS...: runs the window
# with no display, on PLATFORM (none: Qt's default), and checks its exit
# status and that each output matches its extended pattern (an empty
# pattern: the output is empty).
check() {
    local platform=$1 status=$2 out=$3 err=$4
    shift 4
    local environment=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work")
    [ "$platform" = none ] || environment+=("QT_QPA_PLATFORM=$platform")
    "${environment[@]}" timeout 20 "$romwire" "$@" >"$work/out" 2>"$work/err" </dev/null
    local got=$?
    local problem=
    [ "$got" -eq "$status" ] || problem="status $got, not $status"
    matches "$out" "$work/out" || problem+="; standard output does not match $out"
    matches "$err" "$work/err" || problem+="; standard error does not match $err"
    if [ -n "$problem" ]; then
        echo "FAILED: romwire $* ($platform): ${problem#; }"
        sed 's/^/  out: /' "$work/out"
        sed 's/^/  err: /' "$work/err"
        failures=$((failures + 1))
    fi
}

version='^romwire 1\.00$'
licence='^License GPL-3\.0-or-later: '
check none 0 "$version" '' --version
check none 0 "$licence" '' --version
check none 0 "$version" '' -v
check none 0 "$version" '' -platform offscreen --version
check none 0 '^Usage: .*romwire \[options\]$' '' --help
check none 0 '^  -v, --version +Displays version information\.$' '' -h
check offscreen 1 '' "^romwire: Unknown option 'frobnicate'\.$" --frobnicate
check offscreen 1 '' "^romwire: Unknown option 'x'\.$" -x

[ "$failures" -eq 0 ] || { echo "$failures of the window's command lines failed"; exit 1; }
