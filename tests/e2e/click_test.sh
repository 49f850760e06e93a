#!/usr/bin/env bash
# Clicks while the pointer moves, in a real X server: a bare level (click_probe) in a window, the
# pointer moved every few milliseconds as an aiming hand moves it, and twenty presses of the left
# button among the motion, ten held for 80 ms and ten for 5 ms. Every press must reach the game and
# fire one shot (the gun reloads in six frames, the presses come 300 ms apart). The shots are
# counted by the game, not read from the screen.
# Usage: click_test.sh PROBE
# Exit status 77 (skipped) only when no X server can be started here.
set -uo pipefail
source "$(dirname "$0")/../support/xvfb.sh"

probe=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kelpwar-clicks-XXXXXX")
probe_pid=""
trap 'xvfb_cleanup "$work" "$probe_pid"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- probe output"
  cat "$work/probe.out" "$work/probe.err" 2> /dev/null
  exit 1
}

xvfb_start "$work" 1024x768 || exit $?
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER  # the real x11 driver: the test environment may set the dummy one

"$probe" > "$work/probe.out" 2> "$work/probe.err" &
probe_pid=$!
within 30 is_visible '^Kelpwar click probe$' || fail "the probe's window did not appear"
win=$(visible '^Kelpwar click probe$')
xdotool windowfocus --sync "$win" 2> /dev/null
within 10 grep -q ready "$work/probe.out" || fail "the probe did not start its frames"

# One xdotool run for the whole hand, so that the motions keep their few milliseconds apart.
moves() {  # moves COUNT: COUNT small motions, 3 ms apart, about the middle of the window
  local i
  for i in $(seq "$1"); do
    step=$((step + 1))
    printf ' mousemove --window %s %d %d sleep 0.003' "$win" $((300 + step % 40)) $((300 + (step * 7) % 30))
  done
}
step=0
hand="mousemove --window $win 300 300"
for hold in 80 80 80 80 80 80 80 80 80 80 5 5 5 5 5 5 5 5 5 5; do
  hand+=$(moves 50)                    # 150 ms of motion before the press
  hand+=" mousedown 1"
  if [ "$hold" -eq 80 ]; then
    hand+=$(moves 26)                  # held for about 80 ms while the pointer goes on
  else
    hand+=" sleep 0.002"$(moves 1)     # a tap: 5 ms, with a motion inside it
  fi
  hand+=" mouseup 1"
  hand+=$(moves 50)                    # 150 ms after the release
done
# shellcheck disable=SC2086  # the chain is meant to split into words
xdotool $hand || fail "xdotool could not play the hand"
xdotool keydown Escape sleep 0.3 keyup Escape
within 20 bash -c "! kill -0 $probe_pid 2> /dev/null" || fail "the probe did not end on Escape"
wait "$probe_pid"
status=$?
probe_pid=""
[ "$status" -eq 0 ] || fail "the probe ended with status $status"

result=$(grep '^presses ' "$work/probe.out")
echo "$result"
read -r _ presses _ shots _ last <<< "$result"
[ "$presses" -eq 20 ] || fail "$presses of 20 presses reached the game"
[ "$shots" -eq 20 ] || fail "20 presses fired $shots shots"
echo "PASS: 20 presses among motions fired 20 shots ($last of them were the last event of their frame)"
