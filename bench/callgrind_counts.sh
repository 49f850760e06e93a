#!/bin/sh
# Instructions per frame of the frame benchmarks, counted by valgrind's callgrind: the figures the
# README quotes beside the times, and the same on any machine. Each benchmark runs twice under
# callgrind, for 1 and for 1 + N iterations, counting only inside the frame (run_level_frame; for
# the floor draw_seabed and SDL_Flip). The difference over N is one frame without the set-up around
# it; for the level in play N is the whole stretch, so it is the stretch's mean frame.
#
# After the totals it splits the worst-case frame and the level in play into the parts of a
# frame: the seabed, the pictures of play ("sprites": the vessel, shots and shadows, monsters,
# explosions, bonuses, planes, the crosshair), the particles (moved and drawn), the panel, the
# flip, and the rest (the game's own reckoning: moves, hits, spawns), each counted inclusively
# (callgrind_annotate's caller tree) and again as the difference of the two runs over N.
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

# Instructions counted in one run: benchmark filter, iterations, toggles. The run's profile stays
# in $work/last.out.
count() {
    out="$work/last.out"
    # A run of one benchmark leaves the program's other targets unmeasured, and an unmeasured
    # allocation target ends it with status 1: the run counts when its benchmark reported.
    # shellcheck disable=SC2086  # the toggles are separate words
    valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no $3 \
        "$bench" --benchmark_filter="^$1(/iterations:[0-9]+)?\$" --kelpwar_iterations="$2" >"$work/log" 2>&1 ||
        grep -q "^[^ ]*$1/iterations:$2 " "$work/log" || {
        cat "$work/log" >&2
        exit 1
    }
    awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

# Instructions of one frame: benchmark filter, frames in the difference, toggles. The two
# profiles stay in $work/once.out and $work/more.out.
per_frame() {
    once=$(count "$1" 1 "$3")
    cp "$work/last.out" "$work/once.out"
    more=$(count "$1" $((1 + $2)) "$3")
    cp "$work/last.out" "$work/more.out"
    echo $(((more - once) / $2))
}

# The parts of the frame in one profile, inclusive, as "seabed sprites particles panel flip total".
# Sprites are the picture copies (blit_part) less those of the particles, the panel and the seabed.
parts_of() {
    callgrind_annotate --inclusive=yes --tree=caller --threshold=100 "$1" 2>/dev/null | awk '
        function n(s) { gsub(/,/, "", s); return s + 0 }
        /^ *[0-9,]+ [^<*]*< / { callers[++c] = $0; next }
        /^ *[0-9,]+ [^<*]*\*  / {
            f = $0; sub(/^[^*]*\*  [^:]*:/, "", f); sub(/^\(anonymous namespace\)::/, "", f); sub(/\(.*/, "", f)
            incl[f] = n($1)
            for (i = 1; i <= c; i++) {
                g = callers[i]; sub(/^[^<]*< [^:]*:/, "", g); sub(/^\(anonymous namespace\)::/, "", g); sub(/\(.*/, "", g)
                via[f, g] += n(substr(callers[i], 1, index(callers[i], "(") - 1))
            }
            c = 0; next
        }
        /^$/ { c = 0 }
        END {
            particles_blits = via["blit_part", "update_particles"] + via["blit_part", "step_particle"] + \
                via["blit_part", "copy_cell"] + via["blit_part", "copy_cell_by_runs"]
            panel_blits = via["blit_part", "draw_panel"] + via["blit_whole", "draw_panel"]
            # Every copy, by what its callers outside the copy itself spent in it (blit_part may
            # appear twice: itself, and the clone of its body the compiler made).
            blits = 0
            for (k in via) {
                split(k, p, SUBSEP)
                if (p[1] == "blit_part" && p[2] ~ /^draw_(gauge|number|row|life|bonus_times|tally)$/) panel_blits += via[k]
                if (p[1] == "blit_whole" && p[2] ~ /^draw_(row|life|bonus_times|tally)$/) panel_blits += via[k]
                if ((p[1] == "blit_part" || p[1] == "blit_whole") && p[2] != "blit_part" && p[2] != "blit_whole") blits += via[k]
            }
            seabed_blits = via["blit_part", "draw_seabed"] + via["blit_whole", "draw_seabed"]
            printf "%.0f %.0f %.0f %.0f %.0f %.0f\n", incl["draw_seabed"], blits - particles_blits - panel_blits - seabed_blits,
                incl["update_particles"], incl["draw_panel"], incl["Platform::flip"], incl["run_level_frame"]
        }'
}

# One frame by part: the label, the frames in the difference.
parts_table() {
    # shellcheck disable=SC2046  # six numbers from each profile, one word each
    set -- "$1" "$2" $(parts_of "$work/once.out") $(parts_of "$work/more.out")
    label=$1 frames=$2
    shift 2
    seabed=$((($7 - $1) / frames)) sprites=$((($8 - $2) / frames)) particles=$((($9 - $3) / frames))
    panel=$(((${10} - $4) / frames)) flip=$(((${11} - $5) / frames)) total=$(((${12} - $6) / frames))
    rest=$((total - seabed - sprites - particles - panel - flip))
    printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$label" "$(million "$seabed")" "$(million "$sprites")" \
        "$(million "$particles")" "$(million "$panel")" "$(million "$flip")" "$(million "$rest")" "$(million "$total")"
}

million() { awk -v n="$1" 'BEGIN { printf "%.2f M", n / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f x", a / b }'; }

floor=$(per_frame BM_FrameFloor 10 "$FLOOR")
worst=$(per_frame BM_WorstCaseFrame 10 "$FRAME")
worst_parts=$(parts_table "Worst-case frame" 10)
level6=$(per_frame BM_Level6InPlay $STRETCH "$FRAME")
level6_parts=$(parts_table "Level 6 in play" $STRETCH)

echo "Instructions per frame (callgrind)"
printf '%-22s %10s\n' "Frame floor" "$(million "$floor")"
printf '%-22s %10s  %s floor\n' "Worst-case frame" "$(million "$worst")" "$(ratio "$worst" "$floor")"
printf '%-22s %10s  %s floor\n' "Level 6 in play" "$(million "$level6")" "$(ratio "$level6" "$floor")"

printf '\nInstructions per frame by part\n'
echo '| Frame | Seabed | Sprites | Particles | Panel | Flip | The rest | Whole frame |'
echo '|---|---|---|---|---|---|---|---|'
echo "$worst_parts"
echo "$level6_parts"

printf '\nParticles'
for n in 0 1000 2500 5000; do printf ' | %s' "$n"; done
printf '\nInstructions'
for n in 0 1000 2500 5000; do printf ' | %s' "$(million "$(per_frame "BM_ScalingParticles/$n" 10 "$FRAME")")"; done
printf '\n\nShots in flight'
for n in 0 125 250 499; do printf ' | %s' "$n"; done
printf '\nInstructions'
for n in 0 125 250 499; do printf ' | %s' "$(million "$(per_frame "BM_ScalingShots/$n" 10 "$FRAME")")"; done
printf '\n'
