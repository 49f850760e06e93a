#!/bin/sh
# Instructions per frame of the frame benchmarks, counted by valgrind's callgrind: the figures the
# README quotes beside the times, and the same on any machine. Each benchmark runs twice under
# callgrind, for 1 and for 1 + N iterations, counting only inside the frame (run_level_frame; for
# the floor draw_seabed and SDL_Flip). The difference over N is one frame without the set-up around
# it; for the level in play N is the whole stretch, so it is the stretch's mean frame.
#
# Usage: bench/callgrind_counts.sh build-release/bench/kelpwar_frame_bench
# Takes some minutes (the level in play alone plays some 3300 frames under callgrind).
set -eu

bench=${1:?usage: $0 path/to/kelpwar_frame_bench}
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

FRAME='--toggle-collect=run_level_frame*'
FLOOR='--toggle-collect=draw_seabed* --toggle-collect=SDL_Flip'
STRETCH=1500  # frames of the level-in-play stretch (frame_bench.cpp)

# Instructions counted in one run: benchmark filter, iterations, toggles.
count() {
    out="$work/callgrind.out"
    # shellcheck disable=SC2086  # the toggles are separate words
    valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no $3 \
        "$bench" --benchmark_filter="^$1(/iterations:[0-9]+)?\$" --kelpwar_iterations="$2" >"$work/log" 2>&1 || {
        cat "$work/log" >&2
        exit 1
    }
    awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

# Instructions of one frame: benchmark filter, frames in the difference, toggles.
per_frame() {
    once=$(count "$1" 1 "$3")
    more=$(count "$1" $((1 + $2)) "$3")
    echo $(((more - once) / $2))
}

million() { awk -v n="$1" 'BEGIN { printf "%.1f M", n / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f x", a / b }'; }

floor=$(per_frame BM_FrameFloor 10 "$FLOOR")
worst=$(per_frame BM_WorstCaseFrame 10 "$FRAME")
level6=$(per_frame BM_Level6InPlay $STRETCH "$FRAME")

echo "Instructions per frame (callgrind)"
printf '%-22s %10s\n' "Frame floor" "$(million "$floor")"
printf '%-22s %10s  %s floor\n' "Worst-case frame" "$(million "$worst")" "$(ratio "$worst" "$floor")"
printf '%-22s %10s  %s floor\n' "Level 6 in play" "$(million "$level6")" "$(ratio "$level6" "$floor")"

printf '\nParticles'
for n in 0 1000 2500 5000; do printf ' | %s' "$n"; done
printf '\nInstructions'
for n in 0 1000 2500 5000; do printf ' | %s' "$(million "$(per_frame "BM_ScalingParticles/$n" 10 "$FRAME")")"; done
printf '\n\nShots in flight'
for n in 0 125 250 499; do printf ' | %s' "$n"; done
printf '\nInstructions'
for n in 0 125 250 499; do printf ' | %s' "$(million "$(per_frame "BM_ScalingShots/$n" 10 "$FRAME")")"; done
printf '\n'
