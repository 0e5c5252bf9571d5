#!/usr/bin/env bash
# The game's figures side by side with Debian's peer games (gweled,
# frozen-bubble, lbreakout2), all from one run on this machine, printed as a
# Markdown table with the ratio of ours to the best peer's:
#   - launch to the window shown (the top-level window that stays mapped),
#     and how many windows were mapped;
#   - launch to the main menu drawn (the first capture of the window from
#     which on it looks like the screen it settles on: a splash screen, a
#     fade or a blank window does not count);
#   - peak resident memory 5 s after the window, and threads;
#   - CPU at the idle main menu over the next 5 s, in % of one core;
#   - for the game alone: headless start (dummy video and audio, the whole
#     data tree loaded) to frame 1 and its peak memory; the busiest game
#     frame (full board, a drag, the falling gem dropped fast every frame)
#     split into the game's logic and the engine's update and drawing, on
#     SDL's software renderer; allocations in a quiet frame at the main menu
#     and in play (bench/game_bench.cpp, allocations of every library).
# Windowed runs share one Xvfb server, SDL's software renderer and SDL's
# dummy audio driver; gweled (GTK, ALSA) gets a null ALSA device through the
# scratch HOME's .asoundrc. Each whole-program figure is the median of the
# runs (vorl_launch_probe does the measuring).
#
# usage: bench/figures.sh [--runs N] [--no-install] [--before BUILD] [--shots DIR] [BUILD]
#   BUILD          the build to measure (default: build)
#   --before BUILD a second build of the game measured in the same run, as
#                  "wendrath (before)"
#   --no-install   measure only the peers already installed (by default the
#                  missing ones are installed with apt-get)
#   --shots DIR    keep each program's settled window there (PPM)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
before=""
install=1
shots=""
build=build
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --before) before=$2; shift 2 ;;
    --no-install) install=0; shift ;;
    --shots) shots=$(realpath -m "$2"); mkdir -p "$shots"; shift 2 ;;
    -h|--help) sed -n '2,30p' "$0"; exit 0 ;;
    *) build=$1; shift ;;
  esac
done

peers=(gweled frozen-bubble lbreakout2)
if [ "$install" = 1 ]; then
  missing=()
  for p in "${peers[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
fi

cmake --build "$build" --target wendrath vorl_launch_probe vorl_bench >/dev/null
probe=$(realpath "$build/vorl_launch_probe")
game=$(realpath "$build/wendrath")
bench=$(realpath "$build/vorl_bench")
if [ -n "$before" ]; then
  before_game=$(realpath "$before/wendrath")
  before_bench=$(realpath "$before/vorl_bench" 2>/dev/null || true)
fi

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

# One program's whole-program figures into the arrays below, by column.
labels=()
declare -A fig
measure() {   # label, headless (yes/no), command...
  local label=$1 headless=$2
  shift 2
  local w h shot=()
  [ -n "$shots" ] && shot=(--shot "$shots/$(tr ' ()' '-' <<<"$label" | tr -s '-').ppm")
  w=$("$probe" window --runs "$runs" "${shot[@]}" -- "$@" || true)
  labels+=("$label")
  fig[$label,window]=$(field launch_ms "$w")
  fig[$label,maps]=$(field maps "$w")
  fig[$label,menu]=$(field drawn_ms "$w")
  fig[$label,peak]=$(field peak_mb "$w")
  fig[$label,threads]=$(field threads "$w")
  fig[$label,idle]=$(field idle_cpu "$w")
  if [ "$headless" = yes ]; then
    # Frame 1 follows the log's last start-up line at once; the run then
    # closes.
    h=$(env SDL_VIDEODRIVER=dummy VORL_SCRIPT="$scratch/close-at-frame-1.txt" DISPLAY= \
          "$probe" run --runs "$runs" --ready-log "$(dirname "$1")/VORL.log.html" \
          --ready-text "Initialising game .. OK" -- "$@" || true)
    fig[$label,headless]=$(field ready_ms "$h")
    fig[$label,hpeak]=$(field peak_mb "$h")
  fi
}

# The frame rows of a build's benchmarks (their medians), headless; one
# benchmark a run, since the CSV's columns are the first one's counters.
frames() {   # label, vorl_bench
  local label=$1 exe=$2 name csv
  [ -x "$exe" ] || return 0
  for name in FullBoardFrameFastFall QuietMenuFrame QuietPlayFrame; do
    csv=$(cd "$(dirname "$exe")" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY= \
            "$exe" --benchmark_filter="^$name\$|^$name/" --benchmark_repetitions=5 \
            --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null || true)
    while IFS='=' read -r key value; do fig[$label,$key]=$value; done < <(awk -F, -v name="$name" '
      /^name,/ { for (i = 1; i <= NF; ++i) { c = $i; gsub(/"/, "", c); col[c] = i }; next }
      /_median"?,/ {
        if (name == "FullBoardFrameFastFall") {
          printf "frame=%.0f\n", $col["real_time"]
          printf "logic=%.1f\n", $col["game_us"]
          printf "drawing=%.0f\n", $col["engine_us"]
        } else {
          printf "%s=%.2f\n", (name == "QuietMenuFrame" ? "menu_allocs" : "play_allocs"), $col["allocations"]
        }
      }' <<<"$csv")
  done
}

[ -n "$before" ] && measure "wendrath (before)" yes "$before_game"
measure "wendrath" yes "$game"
for peer in "${peers[@]}"; do
  exe=$(command -v "$peer" || echo "/usr/games/$peer")
  if [ -x "$exe" ]; then
    measure "$peer" no "$exe"
  else
    labels+=("$peer (not installed)")
  fi
done
[ -n "$before" ] && frames "wendrath (before)" "${before_bench:-}"
frames "wendrath" "$bench"

# The best peer's figure (least), and ours over it.
best() {   # key
  local key=$1 b=""
  for peer in "${peers[@]}"; do
    local v=${fig[$peer,$key]:-}
    [ -z "$v" ] || [ "$v" = "-1.0" ] && continue
    if [ -z "$b" ] || awk -v a="$v" -v b="$b" 'BEGIN { exit !(a < b) }'; then b=$v; fi
  done
  echo "$b"
}
ratio() {   # ours, best
  [ -n "$1" ] && [ -n "$2" ] && awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b }'
}

echo "One run: $(date -u +%Y-%m-%d), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)," \
     "medians of $runs, Xvfb $DISPLAY, SDL_RENDER_DRIVER=software, SDL_AUDIODRIVER=dummy"
echo
header="| figure |"
rule="|---|"
for l in "${labels[@]}"; do header+=" $l |"; rule+="---|"; done
echo "$header ours / best peer | goal |"
echo "$rule---|---|"
row() {   # title, key, goal, compare (yes/no)
  local title=$1 key=$2 goal=$3 compare=$4 line="| $1 |"
  for l in "${labels[@]}"; do
    local v=${fig[$l,$key]:-}
    [ "$v" = "-1.0" ] && v=""
    line+=" ${v:--} |"
  done
  local r=""
  [ "$compare" = yes ] && r=$(ratio "${fig[wendrath,$key]:-}" "$(best "$key")")
  echo "$line ${r:--} | $goal |"
}
row "launch to window shown (ms)" window "at most the best peer's" yes
row "windows mapped" maps "1" no
row "launch to main menu drawn (ms)" menu "at most the best peer's" yes
row "peak resident memory (MB)" peak "34" yes
row "threads at the menu" threads "" no
row "CPU at the idle main menu (% of a core)" idle "2" yes
row "headless start to frame 1 (ms)" headless "130" no
row "headless peak resident memory (MB)" hpeak "" no
row "busiest frame, whole (us CPU)" frame "2000" no
row "busiest frame, game logic (us)" logic "100" no
row "busiest frame, engine update and drawing (us)" drawing "" no
row "allocations in a quiet frame, main menu" menu_allocs "0" no
row "allocations in a quiet frame, play" play_allocs "0" no
