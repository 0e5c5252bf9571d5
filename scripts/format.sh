#!/usr/bin/env bash
# clang-format (Debian's clang-format-14, the style of the root's
# .clang-format) over every C and C++ file git tracks.
#
#   scripts/format.sh          rewrites the files that are not formatted
#   scripts/format.sh --check  changes nothing; lists them and fails
#
# One file alone: clang-format-14 -i engine/core/Timer.cpp
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
command -v "$formatter" > /dev/null || formatter=clang-format
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')

if [ "${1:-}" = "--check" ]; then
    unformatted=()
    for f in "${files[@]}"; do
        if ! "$formatter" --style=file --dry-run --Werror "$f" > /dev/null 2>&1; then unformatted+=("$f"); fi
    done
    if [ ${#unformatted[@]} -gt 0 ]; then
        echo "format-check: ${#unformatted[@]} of ${#files[@]} files are not formatted (make format fixes them):" >&2
        printf '  %s\n' "${unformatted[@]}" >&2
        exit 1
    fi
    echo "format-check: every one of ${#files[@]} files is formatted"
else
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$formatter" --style=file -i
fi
