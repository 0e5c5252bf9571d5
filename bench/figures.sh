#!/usr/bin/env bash
# The game's figures side by side with Debian's peer games (gweled,
# lbreakout2, frozen-bubble), all from one run on this machine, printed as a
# Markdown table with the ratio of ours to the best peer's and the goals.
#
# usage: bench/figures.sh [--runs N] [--play-runs N] [--play S] [--soak-frames N | --no-soak]
#                         [--no-play] [--serial-play] [--before BUILD] [--no-install]
#                         [--shots DIR] [--keep] [BUILD]
#   BUILD           the build to measure (default: build)
#   --runs N        runs of each start-up figure (default 5); the programs
#                   take turns run by run, in an order that turns each round
#   --play-runs N   runs of the play figures (default 3)
#   --play S        seconds of play measured in each play run (default 30)
#   --soak-frames N the scripted soak's length (default 100000); --no-soak
#                   leaves the soak out
#   --no-play       leaves the play runs out
#   --serial-play   the programs of a play round one after another instead of
#                   side by side
#   --before BUILD  a second build of the game measured in the same run,
#                   as "wendrath (before)"; it is only read, never built
#   --no-install    measure only the peers already installed (by default the
#                   missing ones, and xdotool, are installed with apt-get)
#   --shots DIR     keep each program's first capture and settled menu (PPM)
#   --keep          keep the scratch folder (logs, records, frame logs)
#
# Every windowed run is on Xvfb with SDL's software renderer and dummy
# audio, in a scratch HOME whose .asoundrc gives gweled the null ALSA device
# it needs; the game runs on a copy of its program folder in the scratch
# folder, so that the builds measured are only read. vorl_launch_probe
# (bench/launch_probe.cpp) starts each program in a process group of its
# own, measures it and ends the whole group, and reports any process or
# window left behind. What each row times is in README.md, "Figures against
# the peer games".
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd)

runs=5
play_runs=3
play_s=30
soak_frames=100000
play=1
serial_play=0
before=""
install=1
shots=""
keep=0
build=build
settle=3
idle=3
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --play-runs) play_runs=$2; shift 2 ;;
    --play) play_s=$2; shift 2 ;;
    --soak-frames) soak_frames=$2; shift 2 ;;
    --no-soak) soak_frames=0; shift ;;
    --no-play) play=0; shift ;;
    --serial-play) serial_play=1; shift ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    --no-install) install=0; shift ;;
    --shots) shots=$(realpath -m "$2"); mkdir -p "$shots"; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,35p' "$0"; exit 0 ;;
    *) build=$1; shift ;;
  esac
done

peers=(gweled lbreakout2 frozen-bubble)
if [ "$install" = 1 ]; then
  missing=()
  for p in "${peers[@]}" xdotool; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
fi

cmake --build "$build" --target wendrath vorl_launch_probe vorl_frame_log vorl_bench wendrath_soak_script >/dev/null
build=$(realpath "$build")
probe="$build/vorl_launch_probe"
frame_log="$build/bench/vorl_frame_log.so"
if [ -n "$before" ] && [ ! -x "$before/wendrath" ]; then
  echo "figures: $before/wendrath is not a built game" >&2
  exit 1
fi

# The scratch folder lies on the build's disk: a cold start must read from
# the disk, which a folder in memory (tmpfs) would not.
scratch=$(mktemp -d -p "$build" figures-run.XXXXXX)
declare -A xvfb_pid=() xvfb_display=()
cleanup() {
  for name in "${!xvfb_pid[@]}"; do
    kill "${xvfb_pid[$name]}" 2>/dev/null && wait "${xvfb_pid[$name]}" 2>/dev/null
  done
  if [ "$keep" = 1 ]; then echo "figures: scratch kept in $scratch" >&2; else rm -rf "$scratch"; fi
}
trap cleanup EXIT
trap "exit 130" INT TERM

unset WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_FRAMEBUFFER_ACCELERATION VORL_SCRIPT VORL_RECORD VORL_PROGRAM_DIR LD_PRELOAD || true
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy

start_xvfb() {   # name: an X server of its own, in xvfb_pid[name] and xvfb_display[name]
  local name=$1 fdfile="$scratch/xvfb-$1.display" display=""
  : >"$fdfile"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >"$scratch/xvfb-$name.log" 2>&1 &
  xvfb_pid[$name]=$!
  for _ in $(seq 100); do
    display=$(head -n1 "$fdfile" 2>/dev/null || true)
    [ -n "$display" ] && break
    sleep 0.05
  done
  [ -n "$display" ] || { echo "Xvfb did not start" >&2; cat "$scratch/xvfb-$name.log" >&2; exit 1; }
  xvfb_display[$name]=":$display"
}
stop_xvfb() {
  kill "${xvfb_pid[$1]}" 2>/dev/null && wait "${xvfb_pid[$1]}" 2>/dev/null || true
  unset "xvfb_pid[$1]" "xvfb_display[$1]"
}

# The programs: a key each, its column's label, and how it starts. The game
# runs on its own copy of its program folder and a home of its own; each
# peer on a home of its own.
keys=()
declare -A label=() game=() home=() evict=()
add_game() {   # key, label, build
  local key=$1
  keys+=("$key")
  label[$key]=$2
  game[$key]=$3
  home[$key]="$scratch/home-$key"
  mkdir -p "${home[$key]}/xdg" "$scratch/prog-$key"
  cp -a "$3/data" "$scratch/prog-$key/"
}
add_peer() {   # key
  local key=$1
  keys+=("$key")
  label[$key]=$key
  home[$key]="$scratch/home-$key"
  mkdir -p "${home[$key]}"
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"${home[$key]}/.asoundrc"
}
[ -n "$before" ] && add_game before "wendrath (before)" "$before"
add_game ours wendrath "$build"
for peer in "${peers[@]}"; do
  if [ -x "/usr/games/$peer" ]; then add_peer "$peer"; else echo "figures: $peer is not installed" >&2; fi
done

# shellcheck disable=SC2034  # "into" is the caller's array
command_of() {   # key, array name [, home, program folder]: the command line that starts it
  local key=$1 h=${3:-${home[$1]}}
  local -n into=$2
  if [ -n "${game[$key]:-}" ]; then
    into=(env HOME="$h" XDG_DATA_HOME="$h/xdg" VORL_PROGRAM_DIR="${4:-$scratch/prog-$key}" "${game[$key]}/wendrath")
  else
    into=(env HOME="$h" XDG_CONFIG_HOME="$h/.config" XDG_DATA_HOME="$h/.local/share" XDG_CACHE_HOME="$h/.cache"
          "/usr/games/$key")
  fi
}

results="$scratch/results.txt"
: >"$results"
note() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$results"; }   # key, kind, key=value pairs
load_now() { cut -d' ' -f1 /proc/loadavg; }
started=$SECONDS
progress() { echo "figures: $* ($((SECONDS - started)) s, load $(load_now))" >&2; }
loads=("$(load_now)")

start_xvfb menu
export DISPLAY=${xvfb_display[menu]}

# A first run of each program, not counted: its home is made, its files are
# read once, and the files it maps are noted. The cold runs evict those, the
# program's own files besides (its package's, or the game's program folder).
for key in "${keys[@]}"; do
  command_of "$key" cmd
  "$probe" menu --settle 2 --idle 0 --files "$scratch/maps-$key.txt" -- "${cmd[@]}" >/dev/null || true
  evict[$key]="$scratch/evict-$key.txt"
  {
    cat "$scratch/maps-$key.txt" 2>/dev/null || true
    if [ -n "${game[$key]:-}" ]; then
      find "$scratch/prog-$key" -type f
    else
      for package in "$key" "$key-data"; do dpkg -L "$package" 2>/dev/null || true; done
    fi
  } | sort -u >"${evict[$key]}"
done

printf '3 close\n' >"$scratch/close.txt"

# Round by round, each kind of run of every program in turn; the order
# turns each round, so no program always runs first or after the same one.
for ((round = 0; round < runs; round++)); do
  progress "start-up round $((round + 1)) of $runs"
  order=("${keys[@]:round % ${#keys[@]}}" "${keys[@]:0:round % ${#keys[@]}}")
  for kind in warm cold one-core headless; do
    for key in "${order[@]}"; do
      command_of "$key" cmd
      case $kind in
        warm)
          shot=()
          [ -n "$shots" ] && [ "$round" = 0 ] && shot=(--shot "$shots/$key")
          out=$("$probe" menu --settle "$settle" --idle "$idle" --xserver "${xvfb_pid[menu]}" "${shot[@]}" -- "${cmd[@]}" || true) ;;
        cold)
          cached=$("$probe" evict "${evict[$key]}")
          out="$("$probe" menu --settle "$settle" --idle 0 -- "${cmd[@]}" || true) $cached" ;;
        one-core)
          # The goal is the game's own (against its start on every core).
          [ -n "${game[$key]:-}" ] || continue
          out=$("$probe" menu --settle "$settle" --idle 0 --one-core -- "${cmd[@]}" || true) ;;
        headless)
          # The game alone, with no display: the frame log's first present
          # from the main loop is its first menu frame shown.
          [ -n "${game[$key]:-}" ] || continue
          out=$("$probe" run --frame-log "$scratch/headless-frames.txt" --timeout 60 -- env SDL_VIDEODRIVER=dummy \
                VORL_SCRIPT="$scratch/close.txt" LD_PRELOAD="$frame_log" VORL_FRAME_LOG="$scratch/headless-frames.txt" \
                "${cmd[@]}" || true) ;;
      esac
      note "$key" "$kind" "$out"
    done
  done
  loads+=("$(load_now)")
done
stop_xvfb menu

# ------------------------------------------------------------------- play

# The game's play: its own scripted input (VORL_SCRIPT) on the real clock,
# aimed at the buttons where the game's soak tool finds them. From the main
# menu: Arcade (the tutorial's pages on the way, shown the first time a mode
# is chosen) played for the measured stretch between two census steps, then
# a short game of Puzzle and of Normal (a new maze, its first tile), each
# entered from the main menu, and the close. The frame log covers it all.
play_script() {   # build, program folder, seconds of play, out
  local tool="$1/tools/wendrath_soak_script" prog=$2 seconds=$3 out=$4 f=0 targets="$4.targets"
  local -A tx=() ty=()
  SDL_VIDEODRIVER=dummy DISPLAY='' "$tool" "$prog" 1000 1 "$targets" >/dev/null
  while read -r _ _ name x y _; do
    [ -n "${tx[$name]:-}" ] || { tx[$name]=$x; ty[$name]=$y; }
  done < <(grep '^# target ' "$targets")
  step() { echo "$f $*"; }
  pause() { f=$((f + $1)); }
  click_at() { step mouse "$1" "$2"; pause 1; step press left; pause 2; step release left; pause 1; }
  click() { click_at "${tx[$1]}" "${ty[$1]}"; pause "${2:-20}"; }
  tips() { for y in 347 338 380 329; do click_at 400 "$y"; pause 8; done; }   # the tip's OK, wherever its text puts it
  tap() { step key down "$1"; pause 2; step key up "$1"; pause 1; }
  # The inner ring turned by a hole (its band at the top, dragged 20
  # degrees), and the gem dropped fast.
  drop() { step mouse 400 252; pause 1; step press left; pause 1; step mouse 359 259; pause 2; step release left; pause 2; tap space; }
  game_for() { local end=$((f + $1 * 60)); while [ "$f" -lt "$end" ]; do drop; pause 27; done; }
  to_menu() { tap escape; pause 10; click em/quit 30; }
  {
    pause 60
    step census
    click mm/play; click pm/arcademode
    for _ in 1 2 3 4 5 6; do click t/next; done
    click pm/arcademode; click dm/easy 60; tips; pause 150
    step census
    game_for "$seconds"
    step census
    to_menu
    click mm/play; click pm/puzzlemode 60; tips; pause 150; game_for 2; to_menu
    click mm/play; click pm/normalmode; click dm/easy 5; click menutip/OK 25
    click_at 400 100; pause 130; tips; pause 150; game_for 2
    step close
  } >"$out"
}

# The peers' play, through xdotool on their windows: a game started from the
# menu, then "start", the play for the measured seconds, and "end".
cat >"$scratch/play-game.sh" <<'EOF'
# The game plays by its script: the measured stretch lies between the
# second and the third census line of its record.
censuses() { grep -c ' census frame ' "$RECORD" 2>/dev/null; }
until [ "$(censuses)" -ge 2 ]; do sleep 0.02; done
echo start
until [ "$(censuses)" -ge 3 ]; do sleep 0.02; done
echo end
EOF
cat >"$scratch/play-peer.sh" <<'EOF'
# A peer ($PEER) played through xdotool on its window: a game started from
# its menu, then "start", one move after another for $PLAY seconds, "end".
w=$VORL_PROBE_WINDOW
RANDOM=1
side() { if [ $((RANDOM % 2)) = 0 ]; then echo Left; else echo Right; fi; }
case $PEER in
  gweled)
    # Normal; then a random gem and its right or lower neighbour clicked
    # (a swap, taken back when it lines up nothing), every 0.6 s.
    enter() { xdotool windowfocus "$w" mousemove --window "$w" 50 179 click 1; sleep 1; }
    move() {
      local c=$((RANDOM % 7)) r=$((RANDOM % 7)) c2 r2
      if [ $((RANDOM % 2)) = 0 ]; then c2=$((c + 1)); r2=$r; else c2=$c; r2=$((r + 1)); fi
      xdotool mousemove --window "$w" $((24 + 48 * c)) $((51 + 48 * r)) click 1 sleep 0.1 \
              mousemove --window "$w" $((24 + 48 * c2)) $((51 + 48 * r2)) click 1
      sleep 0.5
    } ;;
  lbreakout2)
    # Local Game, Start Original Set; then the paddle held left or right
    # for 0.2 to 0.5 s at a time, the fire key (space) between.
    enter() {
      xdotool windowfocus "$w" mousemove --window "$w" 180 270 click 1 sleep 0.5 mousemove --window "$w" 180 279 click 1
      sleep 1.5
    }
    move() { local k; k=$(side); xdotool keydown "$k" sleep 0.$((2 + RANDOM % 4)) keyup "$k" key space; } ;;
  frozen-bubble)
    # Start 1P game, Play default levelset; then the launcher turned left
    # or right for 0.1 to 0.4 s and a bubble shot (Up), every 0.5 s.
    enter() { xdotool windowfocus "$w" key Return sleep 1 key Return; sleep 2; }
    move() { local k; k=$(side); xdotool keydown "$k" sleep 0.$((1 + RANDOM % 4)) keyup "$k" key Up; sleep 0.5; } ;;
esac
enter
echo start
end=$(( $(date +%s%N) + PLAY * 1000000000 ))
while [ "$(date +%s%N)" -lt "$end" ]; do move; done
echo end
EOF

play_one() {   # key, round: one play run on an X server of its own
  local key=$1 round=$2 dir="$scratch/play-$1-$2" out
  local -a cmd
  local -x DISPLAY=${xvfb_display[play-$key]}
  mkdir -p "$dir"
  # A fresh copy of the home (and the program folder) each run: the game's
  # tutorial comes at the first mode chosen, as its script expects.
  cp -a "${home[$key]}" "$dir/home"
  if [ -n "${game[$key]:-}" ]; then
    cp -a "$scratch/prog-$key" "$dir/prog"
    command_of "$key" cmd "$dir/home" "$dir/prog"
    play_script "${game[$key]}" "$dir/prog" "$play_s" "$dir/script.txt"
    out=$("$probe" play --settle 0 --wait-exit 60 --timeout $((play_s + 120)) --xserver "${xvfb_pid[play-$key]}" \
          --driver "RECORD='$dir/record.txt' bash '$scratch/play-game.sh'" -- env VORL_SCRIPT="$dir/script.txt" \
          VORL_RECORD="$dir/record.txt" LD_PRELOAD="$frame_log" VORL_FRAME_LOG="$dir/frames.txt" "${cmd[@]}" || true)
    out+=" $("$probe" frames "$dir/frames.txt" --record "$dir/record.txt" || true)"
    # The pictures' pixels at the menu and in the game (the census steps).
    out+=" $(awk '$2 == "census" { for (i = 3; i <= NF; ++i) if ($i ~ /^picturekib=/) { n++; v[n] = substr($i, 12) } }
                  END { if (n >= 2) printf "menu_picture_kib=%d play_picture_kib=%d", v[1], v[2] }' "$dir/record.txt")"
  else
    command_of "$key" cmd "$dir/home"
    out=$("$probe" play --settle 2 --xserver "${xvfb_pid[play-$key]}" \
          --driver "PEER=$key PLAY=$play_s bash '$scratch/play-peer.sh'" -- "${cmd[@]}" || true)
  fi
  note "$key" play "$out"
}

if [ "$play" = 1 ]; then
  for key in "${keys[@]}"; do start_xvfb "play-$key"; done
  for ((round = 0; round < play_runs; round++)); do
    progress "play round $((round + 1)) of $play_runs"
    players=()
    for key in "${keys[@]}"; do
      if [ "$serial_play" = 1 ]; then
        play_one "$key" "$round"
      else
        play_one "$key" "$round" &
        players+=($!)
      fi
    done
    [ ${#players[@]} -eq 0 ] || wait "${players[@]}"
    loads+=("$(load_now)")
  done
  for key in "${keys[@]}"; do stop_xvfb "play-$key"; done
fi

# ------------------------------------------------------------------- soak

# The game's soak player (tools/soak/) for the given frames on the fake
# clock, on an X server of its own, each build side by side: the peak
# resident memory of the whole run, and the census lines along it.
soak_one() {   # key
  local key=$1 dir="$scratch/soak-$1" out
  mkdir -p "$dir/home/xdg"
  cp -a "$scratch/prog-$key/data" "$dir/"
  cp "$here/tests/soak/first.maze.xml" "$dir/data/mazes/maze1.maze.xml"
  SDL_VIDEODRIVER=dummy DISPLAY='' "${game[$key]}/tools/wendrath_soak_script" "$dir" "$soak_frames" 1 "$dir/script.txt"
  out=$(DISPLAY=${xvfb_display[soak-$key]} "$probe" run --timeout 3600 -- env HOME="$dir/home" \
        XDG_DATA_HOME="$dir/home/xdg" VORL_PROGRAM_DIR="$dir" VORL_SCRIPT="$dir/script.txt" \
        VORL_RECORD="$dir/record.txt" "${game[$key]}/wendrath" || true)
  out+=" $(awk '$2 == "census" { for (i = 3; i <= NF; ++i) if ($i ~ /^rss=/) { r = substr($i, 5) / 1024; if (!n++) first = r; last = r; if (r > top) top = r } }
                END { if (n) printf "menu_rss_mb=%.1f last_rss_mb=%.1f top_census_mb=%.1f", first, last, top }' "$dir/record.txt")"
  note "$key" soak "$out"
}
if [ "$soak_frames" -gt 0 ]; then
  progress "soak of $soak_frames frames"
  soakers=()
  for key in "${keys[@]}"; do
    [ -n "${game[$key]:-}" ] || continue
    start_xvfb "soak-$key"
    soak_one "$key" &
    soakers+=($!)
  done
  wait "${soakers[@]}"
  for key in "${keys[@]}"; do
    if [ -n "${xvfb_pid[soak-$key]:-}" ]; then stop_xvfb "soak-$key"; fi
  done
fi

# -------------------------------------------------------------- benchmarks

progress "benchmarks"
# The game's frame benchmarks (their medians), headless, the builds taking
# turns benchmark by benchmark; one benchmark a run, since the CSV's columns
# are the first one's counters.
for name in FullBoardFrameFastFall QuietMenuFrame QuietPlayFrame; do
  for key in "${keys[@]}"; do
    [ -n "${game[$key]:-}" ] && [ -x "${game[$key]}/vorl_bench" ] || continue
    csv=$(cd "${game[$key]}" && SDL_VIDEODRIVER=dummy DISPLAY='' ./vorl_bench --benchmark_filter="^$name\$|^$name/" \
            --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null || true)
    note "$key" bench "$(awk -F, -v name="$name" '
      /^name,/ { for (i = 1; i <= NF; ++i) { c = $i; gsub(/"/, "", c); col[c] = i }; next }
      /_median"?,/ {
        if (name == "FullBoardFrameFastFall")
          printf "frame_us=%.0f logic_us=%.1f drawing_us=%.0f", $col["real_time"], $col["game_us"], $col["engine_us"]
        else
          printf "%s=%.2f", (name == "QuietMenuFrame" ? "menu_allocs" : "play_allocs"), $col["allocations"]
      }' <<<"$csv")"
  done
done
loads+=("$(load_now)")

columns=()
for key in "${keys[@]}"; do columns+=("$key=${label[$key]}"); done
python3 "$here/bench/figures_table.py" --results "$results" --runs "$runs" --play-runs "$play_runs" \
  --play "$play_s" --soak-frames "$soak_frames" --settle "$settle" --idle "$idle" \
  --cores "$(nproc)" --loads "${loads[*]}" --display-note "Xvfb, SDL_RENDER_DRIVER=software, SDL_AUDIODRIVER=dummy" \
  "${columns[@]}"
