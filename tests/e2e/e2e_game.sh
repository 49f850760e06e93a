#!/usr/bin/env bash
# End-to-end test of both programs in a real X server: a copy of the game folder, the launcher
# started there and its Play zone clicked with xdotool, then the real kelpwar window driven as a
# player would: intro, menu (Down, Up, Return on NEW GAME), loading and prepare screens, a level
# with clicks, Tab, a pause and Escape, the game-over screen, the high-score entry, the menu
# again, EXIT, the outro and a clean exit. Every step is checked against the game's own pictures
# and kept as a screenshot.
# Usage: e2e_game.sh GAME_FOLDER ARTIFACT_FOLDER
# Exit status 77 (skipped) only when no X server can be started here.
set -uo pipefail
source "$(dirname "$0")/../support/xvfb.sh"

dist=$1
artifacts=$2

GAME='^Kelpwar$'
LAUNCHER='^Kelpwar - Launcher 1\.0$'
NAME=XDOTOOL

for tool in Xvfb xdotool import compare convert; do
  if ! command -v "$tool" > /dev/null; then
    if [ "$tool" = Xvfb ]; then
      echo "SKIPPED: Xvfb is not installed, so no X server can be started here."
      exit 77
    fi
    echo "FAIL: $tool is missing (tools/setup.sh installs it)."
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kelpwar-game-e2e-XXXXXX")
game="$work/game"
rm -rf "$artifacts"
mkdir -p "$artifacts"
launcher_pid=""

cleanup() {
  if [ -s "$game/game.pid" ]; then
    # The game is the launcher's child, not ours: wait for it to be gone before removing its folder.
    local pid
    pid=$(cat "$game/game.pid")
    kill "$pid" 2> /dev/null
    for _ in $(seq 50); do
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.1
    done
  fi
  xvfb_cleanup "$work" "$launcher_pid"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  timeout 10 import -window root "$artifacts/failure.png" 2> /dev/null && echo "Screen at the failure: $artifacts/failure.png"
  for f in game.out game.err launcher.log; do
    echo "--- $f (last lines)"
    tail -n 20 "$game/$f" 2> /dev/null
  done
  exit 1
}

step() { echo "== $*"; }

# ---- The X server.
xvfb_start "$work" 1024x768 || exit $?
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER  # the real x11 driver: the test environment may set the dummy one

# ---- The game folder: a copy of the built one.
cp -r "$dist" "$game" || fail "cannot copy $dist"
# Sound and both particle effects on, software surface: the launcher passes these switches.
printf 'SW\r\nSND\r\nEF1\r\nEF2\r\n' > "$game/opt.dat"
# The first level's sea snakes surface at once in the middle of the track and stay there, worth
# 2000 points each, so clicks at the middle hit them without looking, one kill enters the top ten
# and forty of them keep the level going through the test. Everything else is the shipped game.
sed -i -e 's/^dolez .*/dolez 1/' -e 's/^rychlost .*/rychlost 0/' -e 's/^hloubka_min .*/hloubka_min 0/' \
  -e 's/^hloubka_max .*/hloubka_max 1/' -e 's/^dolni_interval .*/dolni_interval 30/' \
  -e 's/^horni_interval .*/horni_interval 31/' -e 's/^skore .*/skore 2000/' -e 's/^pocet .*/pocet 40/' \
  "$game/SCRIPT/LEVEL1/potvory.scr"
# The launcher starts ./kelpwar; this stand-in runs the real program and keeps its streams, its
# process id and its exit status.
mv "$game/kelpwar" "$game/kelpwar.bin"
cat > "$game/kelpwar" << 'EOF'
#!/bin/sh
./kelpwar.bin "$@" > game.out 2> game.err &
echo $! > game.pid
wait $!
echo $? > game.status
EOF
chmod +x "$game/kelpwar"

# ---- Helpers.
# within, visible and shown come from the shared Xvfb helpers.
game_ended() { [ -s "$game/game.status" ]; }

shot_number=0
# Keeps the whole screen as the player sees it: artifacts/NN-name.png.
screenshot() {
  shot_number=$((shot_number + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$artifacts" "$shot_number" "$1")
  timeout 10 import -window root "$file" 2> /dev/null || fail "cannot take the screenshot $1"
}

# Grabs until the given region looks like the picture, for up to $1 seconds.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$end" ]; do
    grab && looks_like "$@" && return 0
    game_ended && return 1
    sleep 0.2
  done
  grab && looks_like "$@"
}

# The menu draws itself only when an event arrives: small pointer moves give it some.
nudge=0
nudge() {
  nudge=$((1 - nudge))
  xdotool mousemove --window "$win" $((300 + nudge * 20)) 20
}
wait_for_menu() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$end" ]; do
    nudge
    sleep 0.1
    grab && looks_like GFX/MENU/main1.bmp 0 0 640 480 0 0 15 && return 0
    game_ended && return 1
  done
  return 1
}

# A picture of width w centred on the 640 x 480 screen: its corner.
centred() { echo "$((320 - $1 / 2)) $((240 - $2 / 2))"; }

# ---- The launcher.
step "Launcher: Play"
# KELPWAR_E2E_PRELOAD: libraries to keep loaded in the launcher and the game (tests/e2e/CMakeLists.txt).
(cd "$game" && LD_PRELOAD="${KELPWAR_E2E_PRELOAD:-${LD_PRELOAD:-}}" exec ./launcher) >> "$game/launcher.log" 2>&1 &
launcher_pid=$!
within 15 shown "$LAUNCHER" || fail "the launcher's window did not appear"
launcher=$(visible "$LAUNCHER")
screenshot launcher
xdotool mousemove --sync --window "$launcher" 208 104 click 1

# ---- The game's window and the intro.
step "Intro"
within 15 shown "$GAME" || fail "Play did not bring up the game's window"
win=$(visible "$GAME")
[ "$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')" = "640x480" ] || fail "the game's window is not 640 x 480"
xdotool mousemove --window "$win" 320 240
xdotool windowfocus --sync "$win" 2> /dev/null
wait_for 10 GFX/INTRO/title.bmp 0 0 640 480 || fail "the intro's first picture did not appear"
screenshot intro-title
wait_for 20 GFX/INTRO/story.bmp 0 0 640 480 || fail "the intro's second picture did not appear"
screenshot intro-story

# ---- The menu: Down, Up, Return on NEW GAME.
step "Menu"
wait_for_menu 30 || fail "the menu did not appear after the intro"
wait_for 5 GFX/MENU/main2.bmp 200 186 240 44 || fail "NEW GAME is not highlighted when the menu opens"
screenshot menu
xdotool windowfocus --sync "$win" 2> /dev/null
press Down
wait_for 5 GFX/MENU/main2.bmp 200 242 240 44 || fail "Down did not move the highlight to the second button"
screenshot menu-down
press Up
wait_for 5 GFX/MENU/main2.bmp 200 186 240 44 || fail "Up did not bring the highlight back to NEW GAME"
# While the level loads, the window is grabbed as fast as the machine allows and the grabs are
# compared afterwards: comparing between looks is too slow on a busy machine to be sure of
# catching a screen that stays up for one second.
(for i in $(seq 1000 1300); do timeout 10 import -window "$win" "$work/loading-$i.png" 2> /dev/null; done) &
grabber=$!
press Return

# ---- Loading and prepare screens.
step "Loading and prepare screens"
read -r px py <<< "$(centred 480 240)"
wait_for 15 GFX/LEVEL1/prepare.bmp "$px" "$py" 480 240 0 0 20 || fail "the prepare screen did not appear"
kill "$grabber" 2> /dev/null
wait "$grabber" 2> /dev/null
screenshot prepare
read -r lx ly <<< "$(centred 360 130)"
loading_seen=no
for f in "$work"/loading-*.png; do
  [ -s "$f" ] || continue
  cp "$f" "$work/grab.png"
  if looks_like GFX/MENU/loading.bmp "$lx" "$ly" 360 130 0 0 25; then
    loading_seen=yes
    shot_number=$((shot_number + 1))
    cp "$f" "$(printf '%s/%02d-loading.png' "$artifacts" "$shot_number")"
    break
  fi
done
rm -f "$work"/loading-*.png
[ "$loading_seen" = yes ] || fail "the loading screen did not appear"
grep -q "SCRIPT/LEVEL1/potvory.scr" "$game/game.out" || fail "the first level was not loaded"

# ---- Play: a key starts the level, clicks fire at the monsters, Tab, pause.
step "Play"
# "Press any key to dive" means any key: Escape answers it and starts the level, it does not
# leave the level before its first frame.
press Escape
sleep 1.5
grab
looks_like GFX/LEVEL1/prepare.bmp "$px" "$py" 480 240 0 0 20 && fail "a key did not start the level"
read -r gx gy <<< "$(centred 420 150)"
looks_like GFX/SCREENS/gameover.bmp "$gx" "$gy" 420 150 0 0 25 && fail "Escape on the prepare screen left the level"
screenshot playing
for _ in $(seq 12); do click_at 320 262; done
screenshot firing
grab
convert "$work/grab.png" -crop 120x40+518+2 +repage "$work/weapon-before.png"
press Tab
sleep 0.5
grab
convert "$work/grab.png" -crop 120x40+518+2 +repage "$work/weapon-after.png"
changed=$(compare -metric AE -fuzz 6% "$work/weapon-before.png" "$work/weapon-after.png" null: 2>&1)
[ "${changed%%.*}" -gt 480 ] 2> /dev/null || fail "Tab did not change the weapon shown on the panel"
screenshot weapon-changed
for _ in $(seq 6); do click_at 322 264; done
screenshot firing-second-weapon
read -r sx sy <<< "$(centred 300 110)"
press p
wait_for 5 GFX/SCREENS/pause.bmp "$sx" "$sy" 300 110 0 0 25 || fail "p did not pause the level"
screenshot paused
sleep 0.5
grab
looks_like GFX/SCREENS/pause.bmp "$sx" "$sy" 300 110 0 0 25 || fail "the pause ended by itself"
# One press of P, held as a person holds it, ends the pause, and the level goes on: the press
# that ended the pause does not open it again while it is still held.
press p
sleep 1
grab
looks_like GFX/SCREENS/pause.bmp "$sx" "$sy" 300 110 0 0 25 && fail "a second press of p did not resume play"
screenshot resumed
for _ in $(seq 4); do click_at 320 262; done
grab
looks_like GFX/SCREENS/pause.bmp "$sx" "$sy" 300 110 0 0 25 && fail "the level paused again after it resumed"

# ---- Escape, game over, the high-score entry, the menu again.
step "Escape, game over, high score"
press Escape
wait_for 10 GFX/SCREENS/gameover.bmp "$gx" "$gy" 420 150 0 0 25 || fail "Escape did not lead to the game-over screen"
screenshot game-over
press space
wait_for 10 GFX/MENU/highscore.bmp 0 0 640 480 0 0 15 || fail "the high-score entry did not appear (no kill scored?)"
sleep 0.3
xdotool type --delay 150 "$NAME"
# The field's cursor blinks while nothing is typed: within a second and a half of looks at the
# field, it is seen both on and off (the field's inside changes while no key is pressed).
field_looks=()
for i in 1 2 3 4 5 6; do
  grab || fail "cannot grab the window"
  convert "$work/grab.png" -crop 296x42+172+246 +repage "$work/field-$i.png" 2> /dev/null || fail "cannot crop the name field"
  field_looks+=("$work/field-$i.png")
  [ "$i" -eq 1 ] && screenshot high-score-name
  sleep 0.25
done
blinked=no
for f in "${field_looks[@]:1}"; do
  changed=$(compare -metric AE -fuzz 6% "${field_looks[0]}" "$f" null: 2>&1)
  [ "${changed%%.*}" -gt 20 ] 2> /dev/null && blinked=yes
done
[ "$blinked" = yes ] || fail "the name field shows no blinking cursor"
press Return
wait_for_menu 15 || fail "the menu did not come back after the high-score entry"
screenshot menu-again

# ---- EXIT: outro and a clean end.
step "Exit and outro"
press Up
wait_for 5 GFX/MENU/main2.bmp 200 410 240 44 || fail "Up on NEW GAME did not wrap to EXIT"
screenshot menu-exit
press Return
# The outro: lines of the outro font rising on black. Every look at it must show nothing but that
# font's colours on black, and no line may touch a side of the screen (a line too wide for the
# screen is cut off at both sides).
convert "$game/GFX/FONTS/outro.bmp" -unique-colors \( -size 1x1 xc:black \) +append \
  "$work/outro-colours.png" 2> /dev/null || fail "cannot read the outro's font"
outro_looks=0
end=$((SECONDS + 60))
while ! game_ended && [ "$SECONDS" -lt "$end" ]; do
  grab || break
  game_ended && break
  convert "$work/grab.png" -remap "$work/outro-colours.png" "$work/remapped.png" 2> /dev/null || break
  foreign=$(compare -metric AE -fuzz 8% "$work/grab.png" "$work/remapped.png" null: 2>&1)
  foreign=${foreign%%.*}
  [[ "$foreign" =~ ^[0-9]+$ ]] || break
  if [ "$foreign" -gt 3072 ]; then  # more than 1 per cent of the screen in other colours
    [ "$outro_looks" -eq 0 ] && { sleep 0.2; continue; }  # the menu is still up
    game_ended && break
    fail "the outro showed colours that are not its font's ($foreign pixels)"
  fi
  read -r tw tx <<< "$(convert "$work/grab.png" -fuzz 8% -format '%@' info: 2> /dev/null | sed 's/^\([0-9]*\)x[0-9]*+\([0-9]*\)+.*/\1 \2/')"
  if [[ "${tw:-}" =~ ^[0-9]+$ ]] && [ "$tw" -gt 1 ] && [ "$tw" -lt 640 ]; then
    outro_looks=$((outro_looks + 1))
    [ "$outro_looks" -eq 1 ] && screenshot outro
    { [ "$tx" -le 0 ] || [ $((tx + tw)) -ge 640 ]; } && fail "an outro line touches a side of the screen (x $tx, width $tw)"
  elif [ "${tw:-0}" -ge 640 ]; then
    fail "an outro line is as wide as the screen"
  fi
  sleep 0.3
done
[ "$outro_looks" -ge 3 ] || fail "the outro was seen $outro_looks times, not at least 3"
within 60 game_ended || fail "the game did not end after the outro"
status=$(cat "$game/game.status")
[ "$status" -eq 0 ] || fail "the game ended with status $status"

# ---- What the game left behind.
step "Files and log"
# Five lines, the third followed by an empty one.
fps_shape=$(sed -e 's/[0-9][0-9]*\.[0-9]*$/F/' -e 's/[0-9][0-9]*$/N/' "$game/fps.txt")
expected_shape=$(printf 'KELPWAR v0.2 -= Murkel software =-\n--------------------------\nfps : F\n\nTIME : N\nFRAMES : N')
[ "$fps_shape" = "$expected_shape" ] || fail "fps.txt is not made of its five lines:
$(cat "$game/fps.txt")"
frames=$(sed -n 's/^FRAMES : //p' "$game/fps.txt")
[ "${frames:-0}" -gt 0 ] || fail "fps.txt counts no frames: $(cat "$game/fps.txt")"
grep -q "^$NAME [0-9]* 1$" "$game/SCRIPT/topten.scr" || fail "SCRIPT/topten.scr does not hold $NAME on level 1:
$(cat "$game/SCRIPT/topten.scr")"
# The launcher's switches reached the game: with -SND the menu's sounds are loaded.
grep -q "^Nahran zvuk SFX/menu_open.wav$" "$game/game.out" || fail "the game did not load its sounds: -SND did not arrive"
# Standard error carries the failures; the weapon loader also reports each sound it did load there.
errors=$(grep -v '^Podarilo se nahrat zvuk : ' "$game/game.err")
[ -z "$errors" ] || fail "the game wrote error lines:
$errors"
cp "$game/fps.txt" "$game/SCRIPT/topten.scr" "$game/game.out" "$game/game.err" "$artifacts/"

# The launcher stayed open through the game; its Exit zone ends it.
kill -0 "$launcher_pid" 2> /dev/null || fail "the launcher ended while the game ran"
xdotool mousemove --sync --window "$launcher" 240 276 click 1
within 10 eval '! kill -0 "$launcher_pid" 2> /dev/null' || fail "the launcher's Exit zone did not end it"
wait "$launcher_pid"
launcher_status=$?
launcher_pid=""
[ "$launcher_status" -eq 0 ] || fail "the launcher ended with status $launcher_status"

echo "PASS: $frames frames in the level, screenshots in $artifacts"
