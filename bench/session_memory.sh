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
rm -f fps.txt
touch started  # the session's own files must be newer than this
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  /usr/bin/time -v -o time.txt "$program" "$frames" > session.out 2> session.err || status=$?
grep '^session:' session.err || true
peak_kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' time.txt)
echo "peak resident memory: ${peak_kb} kB ($((peak_kb / 1024)) MB); limit ${limit_kb} kB"
failed=0
fail() {
  echo "session_memory: $*" >&2
  failed=1
}
[ "$status" -eq 0 ] || fail "the session ended with status $status"
# It played: the automatic player got at least one level frame, and no screen held the run up.
played=$(sed -n 's/^session: .*furthest level played \([0-9]*\)$/\1/p' session.err)
[ "${played:-0}" -ge 1 ] || fail "the session never reached play (furthest level played: ${played:-none})"
! grep -q '^session: a screen kept waiting' session.err || fail "a screen kept the session waiting"
# It ended as the game ends: frame statistics and the best scores written.
if [ ! -f fps.txt ]; then
  fail "the session wrote no fps.txt"
else
  level_frames=$(sed -n 's/^FRAMES : \([0-9]*\).*/\1/p' fps.txt)
  [ "${level_frames:-0}" -ge 1 ] || fail "fps.txt counts no frame of play: $(tr '\n' ' ' < fps.txt)"
fi
[ -f SCRIPT/topten.scr ] && [ SCRIPT/topten.scr -nt started ] || fail "the session did not write SCRIPT/topten.scr"
[ -n "$peak_kb" ] || fail "no peak memory measured"
[ "$failed" -eq 0 ] && [ "$peak_kb" -le "$limit_kb" ]
