#!/usr/bin/env bash
# Frame times in a real window: tools/time_window.sh [--game FOLDER] [--choices] [RECORDING]
#
# Plays a recorded run with --time, as fast as it goes, three times: through the launcher in an
# X server of its own (Xvfb, a 1920x1200 screen) at window scale 1 and 2 (KELPWAR_SCALE), and
# the game alone on SDL's dummy video driver. Prints a Markdown table: frames timed, mean,
# median, 99th percentile and worst frame time, and the share of the time spent in the flip.
# RECORDING defaults to tests/replays/LEVEL12.kwr, the game folder to build/dist; the launch
# token comes from KELPWAR_LAUNCH_TOKEN or from the CMakeCache.txt beside the game folder.
# Sound goes to SDL's dummy audio driver in every run. Give it an otherwise idle machine.
# --choices adds the presentation choices: each of SDL 2's render drivers (SDL_RENDER_DRIVER
# software, opengl, opengles2) at scale 1 and 2, and sdl12-compat's linear scaling at scale 2
# (SDL12COMPAT_SCALE_METHOD=linear instead of the launcher's nearest).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/dist"
recording="$root/tests/replays/LEVEL12.kwr"
choices=0
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --choices) choices=1; shift ;;
    -h | --help) sed -n '2,13s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -*) echo "time_window.sh: unknown argument $1" >&2; exit 2 ;;
    *) recording=$1; shift ;;
  esac
done

game=$(cd "$game" 2> /dev/null && pwd) || { echo "time_window.sh: no game folder $game" >&2; exit 2; }
if [ ! -x "$game/launcher" ] || [ ! -x "$game/kelpwar" ]; then
  echo "time_window.sh: no launcher and game in $game" >&2
  exit 2
fi
[ -r "$recording" ] || { echo "time_window.sh: cannot read the recording $recording" >&2; exit 2; }
recording=$(cd "$(dirname "$recording")" && pwd)/$(basename "$recording")
token=${KELPWAR_LAUNCH_TOKEN:-$(sed -n 's/^KELPWAR_LAUNCH_TOKEN:STRING=//p' "$(dirname "$game")/CMakeCache.txt" 2> /dev/null)}
[ -n "$token" ] || { echo "time_window.sh: no launch token: set KELPWAR_LAUNCH_TOKEN" >&2; exit 2; }
# The launcher passes the switches of opt.dat; the game alone gets the same ones. A full-screen
# game has no window scale to compare.
switches=()
if [ -r "$game/opt.dat" ]; then
  for word in $(tr -d '\r' < "$game/opt.dat"); do
    case "$word" in
      FS) echo "time_window.sh: $game/opt.dat asks for full screen; uncheck it for a window's times" >&2; exit 2 ;;
      SW | HW | DB | SND | EF1 | EF2) switches+=("-$word") ;;
    esac
  done
fi

source "$root/tests/support/xvfb.sh"
require_tools Xvfb
work=$(mktemp -d "${TMPDIR:-/tmp}/kelpwar-time-window-XXXXXX")
trap 'xvfb_cleanup "$work"' EXIT
xvfb_start "$work" 1920x1200 || exit 1
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD KELPWAR_SCALE SDL_RENDER_DRIVER

# The timing report's figure after its label, from the output of one run.
figure() { sed -n "s/^$1: \([0-9.]*\).*/\1/p" "$2" | head -n 1; }

rows=()
# Usage: timed LABEL COMMAND...; run in the game folder, its report added as a row.
timed() {
  local label=$1 out="$work/run.out"
  shift
  echo "$label ..." >&2
  (cd "$game" && exec "$@") > "$out" 2> "$work/run.err"
  local status=$?
  if [ "$status" -ne 0 ] || ! grep -q '^Frames timed: ' "$out"; then
    echo "time_window.sh: $label ended with status $status:" >&2
    grep -v '^Podarilo se nahrat zvuk : ' "$work/run.err" | tail -n 5 >&2
    exit 1
  fi
  grep -q '^Played the whole run' "$out" || echo "time_window.sh: $label: $(grep -E '^(The recording|Stopped)' "$out")" >&2
  rows+=("| $label | $(figure 'Frames timed' "$out") | $(figure 'Mean frame time' "$out") | $(figure 'Median frame time' "$out") | $(figure '99th percentile' "$out") | $(figure 'Worst frame time' "$out") | $(figure 'Flip share' "$out") % |")
}

load=$(cut -d ' ' -f 1-3 /proc/loadavg)
timed "Window, scale 1 (640x480)" env KELPWAR_SCALE=1 ./launcher --time "$recording"
timed "Window, scale 2 (1280x960)" env KELPWAR_SCALE=2 ./launcher --time "$recording"
timed "Dummy video driver" env SDL_VIDEODRIVER=dummy ./kelpwar "$token" "${switches[@]}" --time "$recording"
if [ "$choices" -eq 1 ]; then
  for driver in software opengl opengles2; do
    for scale in 1 2; do
      timed "Window, scale $scale, SDL_RENDER_DRIVER=$driver" env KELPWAR_SCALE=$scale SDL_RENDER_DRIVER=$driver ./launcher --time "$recording"
    done
  done
  timed "Window, scale 2, SDL12COMPAT_SCALE_METHOD=linear" env KELPWAR_SCALE=2 SDL12COMPAT_SCALE_METHOD=linear ./launcher --time "$recording"
fi

echo "Recording $(basename "$recording"); Xvfb screen 1920x1200x24; $(nproc) processors; load before $load; $(date -u '+%Y-%m-%d %H:%M UTC'); switches ${switches[*]:-none}"
echo
echo "| Run | Frames | Mean (ms) | Median (ms) | 99th percentile (ms) | Worst (ms) | Flip share |"
echo "|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
