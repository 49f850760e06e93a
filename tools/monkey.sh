#!/bin/sh
# The headless monkey, long: tools/monkey.sh [--seed S] [--frames N] [--build DIR]
#
# A seeded random player drives the whole game (intro to outro, session after session) for N
# frames (default 1000000) on the shipped content, checking the game's invariants after every
# frame and fps.txt and topten.scr after every session. Without --seed a random seed is chosen.
# Any failure prints its seed and frame; the same --seed and --frames replay it exactly. The build
# folder (default build-asan: the ASan and UBSan build) must have the kelpwar_monkey target built.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"
seed=""
frames=1000000
while [ $# -gt 0 ]; do
    case "$1" in
        --seed) seed=$2; shift 2 ;;
        --frames) frames=$2; shift 2 ;;
        --build) build=$(cd "$2" && pwd); shift 2 ;;
        -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
        *) echo "monkey.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -n "$seed" ] || seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
program="$build/tests/kelpwar_monkey"
if [ ! -x "$program" ]; then
    echo "monkey.sh: $program is missing; build it with: cmake --build $build --target kelpwar_monkey" >&2
    exit 2
fi
echo "monkey.sh: seed $seed, $frames frames"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Leaks are checked at the end as in every test run, with the same list of the libraries' own.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
if ! nice -n 19 "$program" --seed "$seed" --frames "$frames"; then
    echo "monkey.sh: FAILED with seed $seed (replay: tools/monkey.sh --seed $seed --frames $frames)" >&2
    exit 1
fi
