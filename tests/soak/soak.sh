#!/usr/bin/env bash
# A long run of the real program under a seeded random player:
#
#   tests/soak/soak.sh BUILD_DIR FRAMES SEED
#
# BUILD_DIR is a build tree with the game, its data tree and
# tools/wendrath_soak_script (build-asan for the sanitizers: `make soak`).
# The player's script is written, build/wendrath runs it headless on the fake
# clock in a fresh program folder (BUILD_DIR/soak/) whose first map is
# first.maze.xml, and the run passes when
#  - the program exits with status 0 and no sanitizer wrote a report,
#  - the resident set at the last frame is at most 5 % above the one at
#    frame 10,000 (at frame 2,000 for runs of 10,000 frames or fewer),
#  - every census taken after a game (its logic deleted, no new game yet)
#    holds as many triggers, sprites and listeners as the one at the main
#    menu before the first game.
# A summary of what the run reached is printed either way; the folder is
# kept for a look.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 BUILD_DIR FRAMES SEED" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
frames=$2
seed=$3
here=$(cd "$(dirname "$0")" && pwd)

if [ "$frames" -gt 10000 ]; then early=10000; else early=2000; fi

run="$build/soak"
rm -rf "$run"
mkdir -p "$run/xdg"
cp -r "$build/data" "$run/"
# The first map is a small one: its first game asks for the points of one
# run, which the player wins with the first game's gems lined up (the rest
# of its play is random); a comic, the treasure and a hard game lie beside
# it. The other nine maps are the shipped ones.
cp "$here/first.maze.xml" "$run/data/mazes/maze1.maze.xml"

export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
"$build/tools/wendrath_soak_script" "$build" "$frames" "$seed" "$run/script.txt" "$early"

# Reports go to the standard error stream; a leak report comes at exit. The
# memory that AddressSanitizer holds back from reuse after a free (its
# quarantine, 256 MB unless told) would fill for most of the run and hide
# the game's own use of memory in the resident set: it is kept small.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:strict_string_checks=1}:quarantine_size_mb=16"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
echo "soak: $frames frames, seed $seed, in $run"
start=$(date +%s)
set +e
(cd "$run" && env HOME="$run" XDG_DATA_HOME="$run/xdg" VORL_PROGRAM_DIR="$run" \
   VORL_SCRIPT="$run/script.txt" VORL_RECORD="$run/record.txt" "$build/wendrath" >"$run/out.txt" 2>"$run/err.txt")
status=$?
set -e
end=$(date +%s)

python3 "$here/soak_check.py" --record "$run/record.txt" --script "$run/script.txt" --stderr "$run/err.txt" \
  --status "$status" --frames "$frames" --early "$early" --seconds "$((end - start))"
