#!/usr/bin/env bash
# End-to-end test of the launcher in a real X server: a stand-in game records its arguments, the
# test clicks the picture's zones and the dialog's boxes and presses Return and Escape with
# xdotool, checks opt.dat and the game's arguments, and keeps screenshots of the windows.
# Usage: e2e_launcher.sh LAUNCHER ARTIFACT_FOLDER LAUNCH_TOKEN PICTURE_CHECK
# Exit status 77 (skipped) only when no X server can be started here.
set -uo pipefail

launcher=$1
artifacts=$2
token=$3
picture_check=$4  # compares a grab of the main window with the painter's picture

MAIN='^Kelpwar - Launcher 1\.0$'
DIALOG='^OPTIONS$'
ERROR='^Kelpwar - Error$'

source "$(dirname "$0")/../support/xvfb.sh"

for tool in xdotool import xprop; do
  if ! command -v "$tool" > /dev/null; then
    echo "FAIL: $tool is missing (tools/setup.sh installs it)."
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kelpwar-launcher-e2e-XXXXXX")
mkdir -p "$artifacts"
launcher_pid=""

trap 'xvfb_cleanup "$work" "$launcher_pid"' EXIT

fail() {
  echo "FAIL: $*"
  import -window root "$artifacts/failure.png" 2> /dev/null && echo "Screen at the failure: $artifacts/failure.png"
  echo "--- launcher output"
  cat "$work/launcher.log" 2> /dev/null
  exit 1
}

xvfb_start "$work" 1024x768 || exit $?

launcher_ended() { ! kill -0 "$launcher_pid" 2> /dev/null; }
# A moment for the launcher to act on a click whose effect is that nothing happens.
settle() { sleep 1; }

start_launcher() {
  (cd "$work/game" && exec "$launcher") >> "$work/launcher.log" 2>&1 &
  launcher_pid=$!
}

# Waits for the launcher to end; its exit status must be 0.
expect_ended() {
  eventually launcher_ended || fail "the launcher did not end after $1"
  wait "$launcher_pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "the launcher ended with status $status after $1"
  launcher_pid=""
}

dismiss_error() {
  local box
  box=$(visible "$ERROR")
  xdotool windowfocus --sync "$box" key Return 2> /dev/null
  eventually is_gone "$ERROR" || fail "the error box did not close on Return"
}


expect_file() {
  local expected
  expected=$(printf "$2" | od -c)
  [ "$(od -c < "$1" 2> /dev/null)" = "$expected" ] || fail "$3: $1 holds
$(od -c < "$1" 2> /dev/null)
instead of
$expected"
}

# The stand-in ends at once; an ended child stays listed (as a zombie) until the launcher collects it.
no_children() { [ -z "$(ps -o pid= --ppid "$launcher_pid")" ]; }

# The zones, in client pixels, taken from the middle of each.
PLAY="208 104"; OPTIONS="92 156"; INTRO="112 224"; EXIT="240 276"; CLOSE_MARK="312 8"
# The dialog's controls: the boxes sit at the left of each row.
SOUND="20 19"; EFFECT1="20 41"; SOFTWARE="28 113"; HARDWARE="28 135"; FULLSCREEN="28 179"; OK_Y=218

mkdir -p "$work/game"
cat > "$work/game/kelpwar" << 'EOF'
#!/bin/sh
# Stand-in game: records its arguments, one per line, and one line per start.
printf '%s\n' "$0" "$@" > args.txt
echo started >> starts.log
EOF
chmod +x "$work/game/kelpwar"

echo "== First start: no opt.dat"
start_launcher
eventually is_visible "$ERROR" || fail "no error box for the missing opt.dat"
eventually is_visible "$MAIN" || fail "the main window did not appear"
import -window root "$artifacts/missing-opt-dat.png"
dismiss_error
settle
is_gone "$ERROR" || fail "the missing opt.dat was reported more than once"
main=$(visible "$MAIN")
[ "$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: //p')" = "320x320" ] || fail "the main window is not 320 x 320"
eventually is_at "$main" 352,224 || fail "the main window is not centred: $(xdotool getwindowgeometry "$main")"
properties=$(xprop -id "$main")
grep -q "maximum size: 320 by 320" <<< "$properties" || fail "the main window can be resized"
grep -q "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x4, 0xa," <<< "$properties" || fail "the main window asks for border icons"
grep -q "_NET_WM_ICON(CARDINAL)" <<< "$properties" || fail "the main window has no program icon"
import -window "$main" "$artifacts/main-window.png"
import -window "$main" -depth 8 "ppm:$work/main-window.ppm"
"$picture_check" "$work/main-window.ppm" || fail "the main window does not show the painter's picture"

echo "== Options: modal, radio buttons, OK writes opt.dat"
click "$main" $OPTIONS
eventually is_visible "$DIALOG" || fail "the Options zone did not open the dialog"
dialog=$(visible "$DIALOG")
dialog_width=$(xdotool getwindowgeometry "$dialog" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
eventually is_at "$dialog" 200,108 || fail "the dialog is not at 200, 108"
click "$main" $PLAY
settle
[ ! -e "$work/game/args.txt" ] || fail "the main window reacted to Play while the dialog was open"
click "$dialog" $SOUND
click "$dialog" $EFFECT1
click "$dialog" $HARDWARE
click "$dialog" $SOFTWARE
click "$dialog" $FULLSCREEN
import -window root "$artifacts/options-dialog.png"
import -window "$dialog" "$artifacts/options-dialog-alone.png"
# The last box clicked has the focus: Return is still the dialog's OK, and starts no game.
xdotool windowfocus --sync "$dialog" key Return
eventually is_gone "$DIALOG" || fail "Return on a ticked box did not close the dialog as OK does"
expect_file "$work/game/opt.dat" 'SW\r\nSND\r\nEF1\r\nFS\r\n' "Return after ticking sound, effect 1, software, fullscreen"
settle
[ ! -e "$work/game/args.txt" ] || fail "Return in the dialog started the game"

echo "== Play: Return starts the game with the token and the switches, no zombies; Play again"
xdotool windowfocus --sync "$main" key Return
eventually test -s "$work/game/args.txt" || fail "Return did not start ./kelpwar"
expect_file "$work/game/args.txt" "./kelpwar\n$token\n-SND\n-EF1\n-FS\n-SW\n" "the game's arguments"
eventually no_children || fail "the ended game was left as a zombie: $(ps -o pid,stat,cmd --ppid "$launcher_pid")"
click "$main" $PLAY
eventually test "$(wc -l < "$work/game/starts.log")" -eq 2 || fail "a second Play did not start the game again"
kill -0 "$launcher_pid" 2> /dev/null || fail "the launcher ended after Play"

echo "== Intro does nothing; a missing game is not reported"
click "$main" $INTRO
settle
[ "$(wc -l < "$work/game/starts.log")" -eq 2 ] || fail "the Intro zone started the game"
is_gone "$DIALOG" || fail "the Intro zone opened the dialog"
kill -0 "$launcher_pid" 2> /dev/null || fail "the Intro zone ended the launcher"
mv "$work/game/kelpwar" "$work/kelpwar.away"
click "$main" $PLAY
settle
is_gone "$ERROR" || fail "a missing game was reported"
kill -0 "$launcher_pid" 2> /dev/null || fail "the launcher ended when the game was missing"
mv "$work/kelpwar.away" "$work/game/kelpwar"

echo "== Escape ends the launcher as Exit does, and opt.dat stays as OK saved it"
xdotool windowfocus --sync "$main" key Escape
expect_ended "Escape"
expect_file "$work/game/opt.dat" 'SW\r\nSND\r\nEF1\r\nFS\r\n' "Escape"

echo "== Second start: a hand-written opt.dat, the close mark"
printf 'HW\r\nsnd\r\n\r\nSW\r\nDB\r\nXYZ' > "$work/game/opt.dat"
start_launcher
eventually is_visible "$MAIN" || fail "the main window did not appear"
settle
is_gone "$ERROR" || fail "a readable opt.dat was reported"
main=$(visible "$MAIN")
click "$main" $OPTIONS
eventually is_visible "$DIALOG" || fail "the Options zone did not open the dialog"
dialog=$(visible "$DIALOG")
import -window "$dialog" "$artifacts/options-from-file.png"
click "$dialog" $((dialog_width / 2)) $OK_Y
eventually is_gone "$DIALOG" || fail "OK did not close the dialog"
expect_file "$work/game/opt.dat" 'SW\r\nDB\r\n' "OK after reading HW, snd, SW, DB, XYZ"
click "$main" $CLOSE_MARK
expect_ended "the close mark"

echo "== Third start: opt.dat cannot be read nor written"
rm -f "$work/game/opt.dat"
mkdir "$work/game/opt.dat"
start_launcher
eventually is_visible "$ERROR" || fail "no error box for an unreadable opt.dat"
dismiss_error
main=$(visible "$MAIN")
click "$main" $OPTIONS
eventually is_visible "$DIALOG" || fail "the Options zone did not open the dialog"
dialog=$(visible "$DIALOG")
click "$dialog" $((dialog_width / 2)) $OK_Y
eventually is_visible "$ERROR" || fail "a failed write was not reported"
import -window root "$artifacts/write-failed.png"
dismiss_error
is_visible "$DIALOG" || fail "the dialog closed although opt.dat was not written"
click "$main" $PLAY
xdotool windowfocus --sync "$dialog" key Escape
settle
[ "$(wc -l < "$work/game/starts.log")" -eq 2 ] || fail "the main window reacted while the dialog stayed open"
is_visible "$DIALOG" || fail "Escape closed the dialog: OK is the only way back"
kill -0 "$launcher_pid" 2> /dev/null || fail "Escape in the dialog ended the launcher"
rmdir "$work/game/opt.dat"
click "$dialog" $((dialog_width / 2)) $OK_Y
eventually is_gone "$DIALOG" || fail "a later OK did not close the dialog"
expect_file "$work/game/opt.dat" '' "OK with nothing checked"
click "$main" $EXIT
expect_ended "Exit"

echo "== The game's window scale; SIGTERM and SIGINT end the launcher and leave a running game alone"
cat > "$work/game/kelpwar" << 'EOF'
#!/bin/sh
# Stand-in game that stays: records its environment and its process id, then waits.
env > env.txt
echo $$ > game.pid
exec sleep 30
EOF
# Starts the launcher with extra environment, clicks Play, and waits for the stand-in.
play_with() {
  rm -f "$work/game/env.txt" "$work/game/game.pid"
  (cd "$work/game" && exec env "$@" "$launcher") >> "$work/launcher.log" 2>&1 &
  launcher_pid=$!
  eventually is_visible "$MAIN" || fail "the main window did not appear"
  main=$(visible "$MAIN")
  click "$main" $PLAY
  eventually test -s "$work/game/game.pid" || fail "Play did not start the game"
  eventually grep -q '^SDL12COMPAT_SCALE_METHOD=' "$work/game/env.txt" || fail "the game's environment was not recorded"
}
expect_variable() {
  grep -qx "$1" "$work/game/env.txt" || fail "the game's environment lacks $1: $(grep SDL12COMPAT "$work/game/env.txt")"
}
stop_with() {
  local game_pid
  game_pid=$(cat "$work/game/game.pid")
  kill -"$1" "$launcher_pid"
  expect_ended "SIG$1"
  kill -0 "$game_pid" 2> /dev/null || fail "SIG$1 to the launcher ended the running game"
  kill "$game_pid"
}
play_with
expect_variable SDL12COMPAT_WINDOW_SCALING=1  # 1024x768 takes no larger window than 640x480
expect_variable SDL12COMPAT_SCALE_METHOD=nearest
stop_with TERM
play_with KELPWAR_SCALE=3 SDL12COMPAT_SCALE_METHOD=linear
expect_variable SDL12COMPAT_WINDOW_SCALING=3
expect_variable SDL12COMPAT_SCALE_METHOD=linear
stop_with INT

echo "PASS: screenshots in $artifacts"
