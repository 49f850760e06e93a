#!/bin/sh
# Screenshots of levels in play: tools/level_screenshots.sh [--frames "F1 F2 ..."] [--build DIR] [LEVEL...]
#
# Plays each level's golden replay (tests/replays/<level>.kwr) headless up to each frame and saves
# that frame's screen as build/artifacts/levels/<level>_f<frame>.bmp (and a .png beside it when
# ImageMagick's convert is there), so that monsters, shots and the panel can be looked at on every
# seabed. Without levels, every level of data/SCRIPT/levels.scr. Frames past a level's end are
# left out. The build folder (default build) must have the kelpwar_replays target built.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
frames="250 600 1000"
while [ $# -gt 0 ]; do
    case "$1" in
        --frames) frames=$2; shift 2 ;;
        --build) build=$(cd "$2" && pwd); shift 2 ;;
        -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
        -*) echo "level_screenshots.sh: unknown argument $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
program="$build/tests/kelpwar_replays"
if [ ! -x "$program" ]; then
    echo "level_screenshots.sh: $program is missing; build it with: cmake --build $build --target kelpwar_replays" >&2
    exit 2
fi
if [ $# -eq 0 ]; then
    set -- $(awk 'NF { print $1 }' "$root/data/SCRIPT/levels.scr")
fi
out="$build/artifacts/levels"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for level in "$@"; do
    replay="$root/tests/replays/$level.kwr"
    [ -f "$replay" ] || { echo "level_screenshots.sh: no golden replay for $level" >&2; continue; }
    for frame in $frames; do
        picture="$out/${level}_f$frame.bmp"
        if "$program" --screen "$replay" "$frame" "$picture" > /dev/null 2>&1 && [ -f "$picture" ]; then
            if command -v convert > /dev/null 2>&1; then convert "$picture" "${picture%.bmp}.png"; fi
            echo "$picture"
        fi
    done
done
