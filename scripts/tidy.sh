#!/usr/bin/env bash
# clang-tidy (Debian's clang-tidy-14, the checks of the root's .clang-tidy)
# over every source file of platform/, engine/, gui/, game/ and tools/ that
# the build compiles, their headers included. Prints the findings and fails
# when there is one; the whole output is kept in BUILD/tidy.log.
#
#   BUILD=build   the configured build whose compile_commands.json is read
#   JOBS=N        clang-tidy processes at once (default: every core)
#
# One file alone: clang-tidy-14 -p build engine/core/Timer.cpp
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD:-build}
jobs=${JOBS:-$(nproc)}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy: $build/compile_commands.json is missing; configure the build first (make build)" >&2
    exit 2
fi

# The build names its files by the source folder it was configured with,
# which need not be the path this script was reached by.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
escaped=$(printf '%s' "$source_dir" | sed 's/[][\.*^$|+?(){}]/\\&/g')
files="^$escaped/(platform|engine|gui|game|tools)/"

log=$build/tidy.log
started=$(date +%s)
status=0
# The headers by the same rule, so that a test's header such as
# tests/platform/... is not taken for one of the program's.
run-clang-tidy-14 -p "$build" -j "$jobs" -quiet -header-filter="$files" "$files" > "$log" 2>&1 || status=$?
seconds=$(($(date +%s) - started))

# run-clang-tidy colours its output and prints each command it runs; a
# finding in a header comes once for every file that includes it.
plain=$(sed -E 's/\x1b\[[0-9;]*m//g' "$log")
checked=$(grep -c '^clang-tidy-14 ' <<< "$plain" || true)
found=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' <<< "$plain" | sort -u || true)
if [ "$checked" -eq 0 ]; then
    echo "tidy: no file of $files in $build/compile_commands.json" >&2
    exit 2
fi
if [ -n "$found" ]; then
    printf '%s\n' "$found"
    echo "tidy: $(wc -l <<< "$found") finding(s) in $checked files (${seconds} s); the code around each is in $log" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    tail -n 20 <<< "$plain"
    echo "tidy: run-clang-tidy-14 failed (status $status) without a finding; its output is in $log" >&2
    exit 1
fi
echo "tidy: no finding in $checked files (${seconds} s)"
