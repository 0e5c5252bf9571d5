#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs every one of them
# side by side for FUZZ_TIME seconds each, seeded with the shipped data files
# of the normal build (build/data, made by `make build`). Prints one row of
# figures per harness and fails when any harness found something: the
# inputs are in build-fuzz/findings/HARNESS/, the fuzzer's output in
# build-fuzz/logs/HARNESS.log.
#
#   FUZZ_TIME=300      seconds per harness
#   FUZZ_HARNESSES=... the harnesses to run (default: all of them)
#   FUZZ_FORKS=1       processes per harness (libFuzzer's -fork)
#   FUZZ_PARALLEL=N    at most N fuzzing processes at once (default: every
#                      harness at once); the others wait for a free one
#   FUZZ_COVERAGE=1    afterwards, the lines of the engine, the toolkit, the
#                      game and the platform that the corpus reaches (a
#                      second clang build, build-fuzz-coverage/)
#   BUILD=build        the normal build whose data tree seeds the fuzzers
#   JOBS=N             compile jobs for the clang builds (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."

time=${FUZZ_TIME:-300}
forks=${FUZZ_FORKS:-1}
parallel=${FUZZ_PARALLEL:-0}
jobs=${JOBS:-$(nproc)}
out=${FUZZ_BUILD:-build-fuzz}
data=$(pwd)/${BUILD:-build}/data
all=(screen style font animation script config maze)
read -r -a harnesses <<< "${FUZZ_HARNESSES:-${all[*]}}"

if [ ! -d "$data/gui" ]; then
  echo "fuzz: no data tree at $data (make build makes it)" >&2
  exit 1
fi
if [ ! -f "$out/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORL_FUZZ=ON -DVORL_BUILD_TESTS=OFF -DVORL_BUILD_BENCH=OFF -DVORL_FUZZ_DATA_DIR="$data" > /dev/null
fi
cmake --build "$out" --target fuzzers -j "$jobs"

# The shipped files of each kind seed its fuzzer, and the fuzzers' own
# seeds in fuzz/seeds/ (the toolkit's widgets that no shipped screen uses;
# the scripts and the configuration records, which have no shipped files).
seed_suffix() {
  case "$1" in
    screen) echo ".gui.xml" ;;
    style) echo ".sty.xml" ;;
    font) echo ".font.xml" ;;
    animation) echo ".anim.xml" ;;
    maze) echo ".maze.xml" ;;
  esac
}
dictionary() {
  case "$1" in
    screen | style) echo fuzz/dicts/gui.dict ;;
    config) echo "" ;;
    *) echo "fuzz/dicts/$1.dict" ;;
  esac
}

export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
running=0
for h in "${harnesses[@]}"; do
  # A harness takes `forks` processes.
  if [ "$parallel" -gt 0 ]; then
    while [ "$running" -gt 0 ] && [ $((running + forks)) -gt "$parallel" ]; do
      wait -n || status=1
      running=$((running - forks))
    done
  fi
  seeds="$out/seeds/$h"
  rm -rf "$seeds" "$out/tmp/$h" "$out/findings/$h"
  mkdir -p "$seeds" "$out/corpus/$h" "$out/findings/$h" "$out/logs" "$out/tmp/$h"
  if [ "$h" = script ] || [ "$h" = config ]; then
    cp "fuzz/seeds/$h"/* "$seeds/"
  else
    find -L "$data" fuzz/seeds -type f -name "*$(seed_suffix "$h")" -exec cp {} "$seeds/" \;
  fi
  extra=()
  [ "$forks" -gt 1 ] && extra+=("-fork=$forks")
  dict=$(dictionary "$h")
  [ -n "$dict" ] && extra+=("-dict=$dict")
  TMPDIR="$(pwd)/$out/tmp/$h" "$out/fuzz_$h" -max_total_time="$time" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$(pwd)/$out/findings/$h/" \
    "${extra[@]}" "$out/corpus/$h" "$seeds" > "$out/logs/$h.log" 2>&1 &
  running=$((running + forks))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - forks))
done

printf '\n%-10s %12s %8s %8s %8s %8s %9s %8s\n' harness executions seconds exec/s cov ft corpus findings
for h in "${harnesses[@]}"; do
  log="$out/logs/$h.log"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  if [ -z "$execs" ]; then execs=$(sed -E 's/^#([0-9]+).*/\1/' <<< "$last"); fi
  # Fork mode prints no final figures of its own.
  if [ -z "$rate" ] && [ -n "$execs" ]; then rate=$((execs / time)); fi
  cov=$(grep -o 'cov: [0-9]*' <<< "$last" | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' <<< "$last" | grep -o '[0-9]*' || true)
  corpus=$(find "$out/corpus/$h" -type f | wc -l)
  findings=$(find "$out/findings/$h" -type f | wc -l)
  [ "$findings" -gt 0 ] && status=1
  printf '%-10s %12s %8s %8s %8s %8s %9s %8s\n' "$h" "${execs:-?}" "$time" "${rate:-?}" "${cov:-?}" "${ft:-?}" \
    "$corpus" "$findings"
done
for h in "${harnesses[@]}"; do rm -rf "$out/tmp/$h"; done

if [ "${FUZZ_COVERAGE:-0}" = 1 ]; then
  cov="$out-coverage"
  if [ ! -f "$cov/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$cov" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVORL_FUZZ_COVERAGE=ON -DVORL_BUILD_TESTS=OFF -DVORL_BUILD_BENCH=OFF -DVORL_FUZZ_DATA_DIR="$data" > /dev/null
  fi
  cmake --build "$cov" --target fuzzers -j "$jobs" > /dev/null
  rm -rf "$cov/profiles" "$cov/tmp"
  mkdir -p "$cov/profiles" "$cov/tmp"
  objects=()
  for h in "${harnesses[@]}"; do
    # Every input of the corpus and the seeds once, no new ones.
    LLVM_PROFILE_FILE="$(pwd)/$cov/profiles/$h.profraw" TMPDIR="$(pwd)/$cov/tmp" \
      "$cov/fuzz_$h" -runs=0 "$out/corpus/$h" "$out/seeds/$h" > "$cov/profiles/$h.log" 2>&1 || true
    objects+=(-object "$cov/fuzz_$h")
  done
  llvm-profdata merge -sparse "$cov"/profiles/*.profraw -o "$cov/fuzz.profdata"
  echo
  echo "Lines reached by the corpus (llvm-cov):"
  llvm-cov report "${objects[@]:1}" -instr-profile="$cov/fuzz.profdata" \
    -ignore-filename-regex='/(tests|tools|fuzz|bench)/|^/usr/' |
    awk '$1 ~ /\// && NF >= 10 { split($1, part, "/"); lines[part[1]] += $8; missed[part[1]] += $9 }
      $1 == "TOTAL" { total = $8; totalMissed = $9 }
      END { for (d in lines) printf "  %-10s %6d of %6d lines  %5.1f %%\n", d, lines[d] - missed[d], lines[d], 100 * (lines[d] - missed[d]) / lines[d]
            printf "  %-10s %6d of %6d lines  %5.1f %%\n", "all", total - totalMissed, total, 100 * (total - totalMissed) / total }'
  rm -rf "$cov/tmp"
fi

if [ "$status" -ne 0 ]; then
  echo "fuzz: findings (or a fuzzer that failed): see $out/findings/ and $out/logs/" >&2
fi
exit "$status"
