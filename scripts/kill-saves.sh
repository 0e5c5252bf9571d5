#!/usr/bin/env bash
# The long form of the kill loop: the real program killed at random moments
# while it saves, KILLS times, each kill followed by a start that must find
# whole files, no temporary left and the last completed save's settings:
#
#   scripts/kill-saves.sh [BUILD_DIR] [KILLS] [SEED]
#
# BUILD_DIR (default build) holds the game and game_tests; KILLS defaults
# to 200. The summary line says how many runs were killed, how many of them
# in the middle of a save, and what the next starts found.
set -euo pipefail
build=${1:-build}
kills=${2:-200}
seed=${3:-1}
cd "$build"
VORL_SAVE_KILLS=$kills VORL_SAVE_KILL_SEED=$seed SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software \
  SDL_AUDIODRIVER=dummy ./game_tests --gtest_filter='SaveKills.*'
