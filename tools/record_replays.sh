#!/usr/bin/env bash
# Records the golden replays (tests/replays/<level>.kwr) anew from the current game: the
# autoplayer plays each shipped level from a run started by the level's code, under the game's own
# recorder, and every frame's state is written down beside the input as a frame check. Files of
# levels no longer listed (and golden replays of an older format) are removed when every level is
# recorded. Then plays them back once to check them. Run it when play has changed on purpose,
# and commit the new files on their own, saying why play moved.
#
#   tools/record_replays.sh              every level of data/SCRIPT/levels.scr
#   tools/record_replays.sh LEVEL3 ...   only these levels
#
# Uses the gcc build in build/ (another with KELPWAR_BUILD_DIR=...), configured here when missing.
set -uo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
kelpwar_setup
set -e

build=${KELPWAR_BUILD_DIR:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
cmake --build "$build" -j"$(nproc)" --target kelpwar_replays
program="$build/tests/kelpwar_replays"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0

all=0
if [ "$#" -gt 0 ]; then
  levels=("$@")
else
  all=1
  mapfile -t levels < <(awk 'NF { print $1 }' data/SCRIPT/levels.scr)
fi
mkdir -p tests/replays

# One process per level, so that no level starts from what another left behind.
printf '%s\n' "${levels[@]}" | xargs -P "$(nproc)" -I{} "$program" --record tests/replays {}

if [ "$all" -eq 1 ]; then
  for file in tests/replays/*.kwr; do
    [ -e "$file" ] || continue
    name=$(basename "$file" .kwr)
    if ! printf '%s\n' "${levels[@]}" | grep -qx -- "$name"; then
      echo "Removing $file: $name is no longer in data/SCRIPT/levels.scr"
      rm -f -- "$file"
    fi
  done
  for file in tests/replays/*.txt; do
    [ -e "$file" ] || continue
    echo "Removing $file: golden replays are recordings (.kwr) now"
    rm -f -- "$file"
  done
fi

echo "Playing them back:"
filter=$(printf 'ShippedLevels/GoldenReplays.EveryFrameMatchesTheRecording/%s:' "${levels[@]}")
"$program" --gtest_brief=1 --gtest_filter="$filter"
git status --short -- tests/replays || true
