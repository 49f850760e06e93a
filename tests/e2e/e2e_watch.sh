#!/usr/bin/env bash
# End-to-end test of a recorded run in a real X server: in a copy of the game folder the launcher
# starts the game, a short run is played with keys and the mouse through xdotool (NEW GAME, a few
# seconds of the first level, Escape, the game-over and name screens, EXIT), and runs/ then holds
# its recording. `launcher --watch` plays it back in the game's window with no window of its own;
# a look mid-level must show the level, and Escape stops the watch with its line and status 0.
# A recording named -FS is watched in a window of the launcher's scale, not on the full screen.
# Usage: e2e_watch.sh GAME_FOLDER ARTIFACT_FOLDER
# Exit status 77 (skipped) only when no X server can be started here.
set -uo pipefail
source "$(dirname "$0")/../support/xvfb.sh"

dist=$1
artifacts=$2

GAME='^Kelpwar$'
LAUNCHER='^Kelpwar - Launcher 1\.0$'

require_tools xdotool import compare convert

work=$(mktemp -d "${TMPDIR:-/tmp}/kelpwar-watch-e2e-XXXXXX")
game="$work/game"
rm -rf "$artifacts"
mkdir -p "$artifacts"
launcher_pid=""

# The game is the launcher's child: it goes first, then the launcher and the server.
cleanup() {
  if [ -n "$launcher_pid" ]; then
    local child
    for child in $(ps -o pid= --ppid "$launcher_pid" 2> /dev/null); do kill "$child" 2> /dev/null; done
  fi
  xvfb_cleanup "$work" "$launcher_pid"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  timeout 10 import -window root "$artifacts/failure.png" 2> /dev/null && echo "Screen at the failure: $artifacts/failure.png"
  local f
  for f in launcher.log watch.out watch.err; do
    [ -e "$work/$f" ] || continue
    echo "--- $f (last lines)"
    tail -n 20 "$work/$f"
  done
  exit 1
}

step() { echo "== $*"; }

xvfb_start "$work" 1024x768 || exit $?
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER KELPWAR_SCALE SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD

# ---- The game folder: a copy of the built one, without anyone's recordings.
cp -r "$dist" "$game" || fail "cannot copy $dist"
rm -rf "$game/runs" "$game/fps.txt"
# Sound and both particle effects, software surface, a window: no -FS from opt.dat.
printf 'SW\r\nSND\r\nEF1\r\nEF2\r\n' > "$game/opt.dat"
# The first level's sea snakes surface at once in the middle of the track and stay there, worth
# 2000 points each: shots at the middle hit them, and one kill enters the top ten.
sed -i -e 's/^dolez .*/dolez 1/' -e 's/^rychlost .*/rychlost 0/' -e 's/^hloubka_min .*/hloubka_min 0/' \
  -e 's/^hloubka_max .*/hloubka_max 1/' -e 's/^dolni_interval .*/dolni_interval 30/' \
  -e 's/^horni_interval .*/horni_interval 31/' -e 's/^skore .*/skore 2000/' -e 's/^pocet .*/pocet 40/' \
  "$game/SCRIPT/LEVEL1/potvory.scr"

# ---- Helpers.
win=""
grab_looks_like() { grab && looks_like "$@"; }

# A picture of width w centred on the 640 x 480 screen: its corner.
centred() { echo "$((320 - $1 / 2)) $((240 - $2 / 2))"; }
read -r px py <<< "$(centred 480 240)"  # the prepare screen
read -r gx gy <<< "$(centred 420 150)"  # the game-over screen
on_prepare_screen() { grab_looks_like GFX/LEVEL1/prepare.bmp "$px" "$py" 480 240 0 0 20; }
# The level: mostly one of the seabed's pictures under the track, the panel and the monsters,
# with neither the prepare nor the game-over screen over it.
in_level() {
  grab || return 1
  looks_like GFX/LEVEL1/prepare.bmp "$px" "$py" 480 240 0 0 20 && return 1
  looks_like GFX/SCREENS/gameover.bmp "$gx" "$gy" 420 150 0 0 25 && return 1
  local seabed
  for seabed in 0 1 2; do
    looks_like "GFX/LEVEL1/seabed$seabed.bmp" 0 0 640 480 0 0 50 && return 0
  done
  return 1
}

game_window_gone() { is_gone "$GAME"; }
launcher_ended() { ! kill -0 "$launcher_pid" 2> /dev/null; }
level_loaded() { grep -q "SCRIPT/LEVEL1/potvory.scr" "$work/launcher.log"; }
recorded() { ls "$game"/runs/*.kwr > /dev/null 2>&1; }

# ---- A run, played through the launcher.
step "The launcher: Return plays"
# KELPWAR_E2E_PRELOAD: libraries to keep loaded in the launcher and the game (tests/e2e/CMakeLists.txt).
preload=${KELPWAR_E2E_PRELOAD:-${LD_PRELOAD:-}}
(cd "$game" && LD_PRELOAD="$preload" exec ./launcher) >> "$work/launcher.log" 2>&1 &
launcher_pid=$!
within 30 is_visible "$LAUNCHER" || fail "the launcher's window did not appear"
launcher=$(visible "$LAUNCHER")
xdotool windowfocus --sync "$launcher" key Return 2> /dev/null
within 30 is_visible "$GAME" || fail "Return on the launcher did not bring up the game's window"
win=$(visible "$GAME")

step "NEW GAME with the keyboard"
# The intro reads no keys; Return chooses NEW GAME, highlighted when the menu opens.
end=$((SECONDS + 90))
until level_loaded; do
  [ "$SECONDS" -lt "$end" ] || fail "Return did not start NEW GAME"
  press Return
done
# The last Return may have answered the prepare screen already.
prepare_or_level() { on_prepare_screen || in_level; }
within 30 prepare_or_level || fail "neither the first level's prepare screen nor the level appeared"
if on_prepare_screen; then
  press space
  within 20 in_level || fail "a key did not start the level"
fi

step "A few seconds of play with keys and the mouse"
press Right 0.8
for _ in $(seq 6); do click_at 320 262; done
press Tab
xdotool mousemove --window "$win" 200 300
press Left 0.6
for _ in $(seq 6); do click_at 322 264; done
xdotool mousemove --window "$win" 420 200
press Right 0.5
for _ in $(seq 4); do click_at 320 262; done
timeout 10 import -window root "$artifacts/01-played.png" 2> /dev/null

step "Escape, game over, the name, EXIT"
press Escape
within 20 grab_looks_like GFX/SCREENS/gameover.bmp "$gx" "$gy" 420 150 0 0 25 || fail "Escape did not lead to the game-over screen"
press space
within 20 grab_looks_like GFX/MENU/highscore.bmp 0 0 640 480 0 0 15 || fail "the name screen did not appear (no kill scored?)"
sleep 0.3
focus
xdotool type --delay 150 WATCHER
press Return
# The menu again: EXIT is one step up from NEW GAME.
within 30 grab_looks_like GFX/MENU/main1.bmp 0 0 640 480 0 0 15 || fail "the menu did not come back after the name"
press Up
press Return
within 120 game_window_gone || fail "the game did not end after EXIT"
within 30 recorded || fail "runs/ holds no recording of the run"
recording=$(ls "$game"/runs/top-*.kwr 2> /dev/null | head -n 1)
[ -n "$recording" ] || fail "the run entered the top ten but was not kept as runs/top-...kwr: $(ls "$game/runs")"
grep -q "^WATCHER " "$game/SCRIPT/topten.scr" || fail "the name did not reach the top ten"
cp "$recording" "$artifacts/"
xdotool windowfocus --sync "$launcher" key Escape 2> /dev/null
within 30 launcher_ended || fail "Escape did not end the launcher"
wait "$launcher_pid"
status=$?
launcher_pid=""
[ "$status" -eq 0 ] || fail "the launcher ended with status $status"

# ---- Watching it.
cp "$game/SCRIPT/topten.scr" "$work/topten.before"
cp "$game/fps.txt" "$work/fps.before"
runs_before=$(ls "$game/runs")
# Starts `launcher --watch FILE` in the game folder, with any NAME=value given after FILE in its
# environment; its streams go to watch.out and watch.err.
watch() {
  local file=$1
  shift
  (cd "$game" && LD_PRELOAD="$preload" exec env "$@" ./launcher --watch "$file") > "$work/watch.out" 2> "$work/watch.err" &
  launcher_pid=$!
  within 30 is_visible "$GAME" || fail "--watch $1 did not bring up the game's window"
  is_visible "$LAUNCHER" && fail "--watch showed the launcher's window"
  win=$(visible "$GAME")
}
# Escape from the watcher; the launcher ends with the game's status, 0.
stop_watching() {
  press Escape
  within 30 launcher_ended || fail "Escape did not stop the watch"
  wait "$launcher_pid"
  status=$?
  launcher_pid=""
  [ "$status" -eq 0 ] || fail "the watch ended with status $status"
}

step "launcher --watch runs/$(basename "$recording")"
watch "runs/$(basename "$recording")"
within 60 in_level || fail "the watch did not reach the level"
timeout 10 import -window root "$artifacts/02-watching.png" 2> /dev/null || fail "cannot take the screenshot"
# Not a blank screen: the level's many colours, and no colour over most of it.
colours=$(convert "$artifacts/02-watching.png" -format '%k' info: 2> /dev/null)
[ "${colours:-0}" -gt 64 ] || fail "the watch shows a nearly blank screen ($colours colours)"
stop_watching
line=$(grep '^Stopped watching at ' "$work/watch.out")
[[ "$line" =~ ^Stopped\ watching\ at\ frame\ [0-9]+\ of\ LEVEL1$ ]] || fail "no 'Stopped watching at frame N of LEVEL1' line: '$line'"
# Standard error carries the failures; the weapon loader also reports each sound it did load there.
errors=$(grep -v '^Podarilo se nahrat zvuk : ' "$work/watch.err")
[ -z "$errors" ] || fail "the watch wrote error lines: $errors"
cmp -s "$game/SCRIPT/topten.scr" "$work/topten.before" || fail "watching wrote to the top ten"
cmp -s "$game/fps.txt" "$work/fps.before" || fail "watching wrote fps.txt"
[ "$(ls "$game/runs")" = "$runs_before" ] || fail "watching made a recording: $(ls "$game/runs")"

# Without a window manager a full-screen game's window is 640 x 480 here as well; at scale 2 a
# window is 1280 x 960, and a game that took -FS from the file's name would be 640 x 480.
step "A recording named -FS is watched in a window at scale 2"
cp "$recording" "$game/-FS"
watch -FS KELPWAR_SCALE=2
within 30 test "$(window_size "$win")" = 1280x960 || fail "the window of --watch -FS is $(window_size "$win"), not 1280x960"
timeout 10 import -window root "$artifacts/03-watching-FS.png" 2> /dev/null
stop_watching
grep -q '^Stopped watching at frame [0-9]* of LEVEL1$' "$work/watch.out" || fail "--watch -FS did not stop with its line: $(tail -n 3 "$work/watch.out")"

echo "PASS: $line; screenshots in $artifacts"
