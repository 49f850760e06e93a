#!/usr/bin/env bash
# Peak resident memory of a whole headless session: runs kelpwar_session under /usr/bin/time -v
# in a throw-away copy of the game folder (the session writes topten.scr and fps.txt).
# Usage: bench/session_memory.sh [kelpwar_session] [game folder] [frames of play]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$here/build-release/bench/kelpwar_session}")
game=$(realpath "${2:-$here/build-release/dist}")
frames=${3:-4000}
limit_kb=$((40 * 1024))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game"/. "$work"/
cd "$work"
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  /usr/bin/time -v -o time.txt "$program" "$frames" > session.out 2> session.err || status=$?
grep '^session:' session.err || true
peak_kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' time.txt)
echo "peak resident memory: ${peak_kb} kB ($((peak_kb / 1024)) MB); limit ${limit_kb} kB"
if [ "$status" -ne 0 ]; then
  echo "the session ended with status $status" >&2
  exit 1
fi
[ "$peak_kb" -le "$limit_kb" ]
