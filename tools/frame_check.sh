#!/usr/bin/env bash
# The check of a change to drawing: tools/frame_check.sh [BUILD_FOLDER]
#
# Runs the frame benchmark's floor, worst-case frame and level 6 in play twice in a row (three
# repetitions each, the fastest counts) from a Release build (default build-release), prints each
# run's table of targets and ends with one verdict line: "frame targets: met in both runs", or
# "frame targets: MISSED ..." and exit status 1. A run is only worth its figures on a quiet
# machine: it says so when the load average before it is above a quarter of the processors, and
# then gives no verdict (exit status 2). See README, "Performance", for what to do on MISSED.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-release}
case "$build" in -h | --help) sed -n '2,9s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
bench="$build/bench/kelpwar_frame_bench"
if [ ! -x "$bench" ]; then
  echo "frame_check.sh: no $bench; build it first:" >&2
  echo "  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release -j2 --target kelpwar_frame_bench" >&2
  exit 2
fi
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2> /dev/null)
[ "$type" = Release ] || echo "frame_check.sh: $build is a ${type:-default} build; the targets are set for Release" >&2

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d "${TMPDIR:-/tmp}/kelpwar-frame-check-XXXXXX")
trap 'rm -rf "$work"' EXIT

processors=$(nproc)
# Whether the load average of the last minute is at most a quarter of the processors.
quiet() { awk -v load="$(cut -d ' ' -f 1 /proc/loadavg)" -v n="$processors" 'BEGIN { exit !(load <= n / 4) }'; }

missed=0
noisy=0
for run in 1 2; do
  load=$(cut -d ' ' -f 1-3 /proc/loadavg)
  quiet || noisy=1
  echo "Run $run of 2 (load before: $load on $processors processors)"
  "$bench" --benchmark_repetitions=3 --benchmark_filter='^BM_(FrameFloor|WorstCaseFrame|Level6InPlay)$' \
    > "$work/run.out" 2> "$work/run.err"
  status=$?
  sed -n '/^Target /,$p' "$work/run.out"
  if [ "$status" -ne 0 ]; then
    echo "frame_check.sh: run $run ended with status $status:" >&2
    tail -n 5 "$work/run.err" >&2
    exit 1
  fi
  grep -q 'MISSED' "$work/run.out" && missed=1
  echo
done

if [ "$noisy" -eq 1 ]; then
  echo "frame targets: no verdict, the machine was not quiet (load average above $processors / 4); run it again alone"
  exit 2
fi
if [ "$missed" -eq 1 ]; then
  echo "frame targets: MISSED in at least one of two quiet runs"
  exit 1
fi
echo "frame targets: met in both runs"
