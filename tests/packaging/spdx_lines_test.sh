#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file that git tracks (C++, CMake, shell scripts, Windows
# resource scripts, manual pages) opens with the licence's SPDX line, in its
# own comment syntax, after a shebang or a manual page's preprocessor line;
# lists the files that lack it.
# Usage: spdx_lines_test.sh GIT SOURCE_DIR
set -u
git=$1
cd "$2" || exit 1
licence='SPDX-License-Identifier: GPL-3.0-or-later'
missing=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    case $file in
    *.cpp | *.h | *.rc.in) line="// $licence" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh) line="# $licence" ;;
    *.1) line=".\\\" $licence" ;;
    *)
        # Any other script: by its shebang.
        [ "$(head -c 2 "$file" | tr -d '\0')" = '#!' ] || continue
        line="# $licence"
        ;;
    esac
    first=$(head -n 1 "$file")
    if [[ $first == '#!'* || $first == "'\\\""* ]]; then
        first=$(sed -n 2p "$file")
    fi
    [ "$first" = "$line" ] || missing+=("$file")
done < <("$git" ls-files -z)

if [ ${#missing[@]} -ne 0 ]; then
    echo "${#missing[@]} source files do not open with the line \"$licence\":"
    printf '  %s\n' "${missing[@]}"
    exit 1
fi
