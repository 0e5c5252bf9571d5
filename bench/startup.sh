#!/usr/bin/env bash
# Start-up, memory and idle cost of the game, side by side with Debian's peer
# games (gweled, lbreakout2, frozen-bubble, those that are installed), all
# under one Xvfb server with SDL's software renderer and dummy audio:
#   - launch to the window that stays mapped, and how many windows were mapped;
#   - peak resident memory and threads 5 s after that window;
#   - CPU while idle at the first screen, over the next 5 s;
#   - for the game, headless start (dummy video and audio) to frame 1, with
#     the whole data tree loaded, and its peak resident memory.
# Each figure is the median of the runs (vorl_launch_probe does the measuring).
#
# usage: bench/startup.sh [--runs N] [--install-peers] [--before BUILD] [BUILD]
#   BUILD          the build to measure (default: build)
#   --before BUILD a second build of the game measured in the same run, as
#                  "wendrath (before)"
#   --install-peers  apt-get the peer games first
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
before=""
install=0
build=build
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --before) before=$2; shift 2 ;;
    --install-peers) install=1; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) build=$1; shift ;;
  esac
done

if [ "$install" = 1 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends gweled lbreakout2 frozen-bubble
fi

cmake --build "$build" --target wendrath vorl_launch_probe >/dev/null
probe=$(realpath "$build/vorl_launch_probe")
game=$(realpath "$build/wendrath")
[ -n "$before" ] && before=$(realpath "$before/wendrath")

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# A scratch home: no settings of this machine's user, and a null ALSA device
# for the peers that insist on opening one (gweled aborts without).
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/xdg" XDG_CONFIG_HOME="$scratch/config"
export XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$HOME/.asoundrc"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_FRAMEBUFFER_ACCELERATION VORL_SCRIPT VORL_PROGRAM_DIR || true
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy

exec 3<> "$scratch/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  display=$(head -n1 "$scratch/displayfd" 2>/dev/null || true)
  [ -n "$display" ] && break
  sleep 0.05
done
[ -n "${display:-}" ] || { echo "Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"

printf '1 close\n' > "$scratch/close-at-frame-1.txt"

field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }

echo "Runs: $runs (medians), Xvfb $DISPLAY, SDL_RENDER_DRIVER=software, SDL_AUDIODRIVER=dummy, $(nproc) cores"
echo
echo "| program | launch to window (ms) | windows mapped | peak RSS (MB) | threads | idle CPU (% of a core) | headless start to frame 1 (whole run) (ms) | headless peak RSS (MB) |"
echo "|---|---|---|---|---|---|---|---|"

row() {   # label, headless (yes/no), command...
  local label=$1 headless=$2
  shift 2
  local w h="" hs="" hp=""
  w=$("$probe" window --runs "$runs" -- "$@" || true)
  if [ "$headless" = yes ]; then
    # Frame 1 follows the log's last start-up line at once; the run then
    # closes (the wall time includes the shutdown).
    h=$(env SDL_VIDEODRIVER=dummy VORL_SCRIPT="$scratch/close-at-frame-1.txt" DISPLAY= \
          "$probe" run --runs "$runs" --ready-log "$(dirname "$1")/VORL.log.html" \
          --ready-text "Initialising game .. OK" -- "$@" || true)
    hs="$(field ready_ms "$h") (run $(field wall_ms "$h"))"
    hp=$(field peak_mb "$h")
  fi
  printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$label" \
    "$(field launch_ms "$w")" "$(field maps "$w")" "$(field peak_mb "$w")" "$(field threads "$w")" \
    "$(field idle_cpu "$w")" "${hs:--}" "${hp:--}"
}

[ -n "$before" ] && row "wendrath (before)" yes "$before"
row "wendrath" yes "$game"
# The renderer chosen by the game itself rather than asked for.
SDL_RENDER_DRIVER= row "wendrath, no renderer asked" no "$game"
for peer in gweled lbreakout2 frozen-bubble; do
  if command -v "$peer" >/dev/null 2>&1 || [ -x "/usr/games/$peer" ]; then
    row "$peer" no "$(command -v "$peer" || echo "/usr/games/$peer")"
  else
    echo "| $peer | not installed (--install-peers) | | | | | | |"
  fi
done
