#!/usr/bin/env bash
# The installed game as a player meets it: `cmake --install` into a temporary folder with DESTDIR,
# the validators on the desktop entry, the AppStream file and the icons, then the player's command
# in Xvfb at 1920x1200 and 1024x768 with a home of its own: the player's game folder, Play, the
# game's window size, a clean stop on SIGTERM, timing a recording that makes and changes no file,
# and nothing under the installed prefix changed.
# Usage: install_test.sh BUILD_FOLDER ARTIFACT_FOLDER
# Exit status 77 (skipped) only when no X server can be started here.
set -uo pipefail

build=$(cd "$1" && pwd -P)
artifacts=$2
prefix=/usr

source "$(dirname "$0")/../support/xvfb.sh"

require_tools xdotool import desktop-file-validate appstreamcli file identify readelf

# No dash in the folder's name: the game reads its switches anywhere in its arguments' text.
work=$(mktemp -d "${TMPDIR:-/tmp}/kelpwar_install_XXXXXX")
mkdir -p "$artifacts"
launcher_pid=""
game_pid=""

trap 'xvfb_cleanup "$work" "$game_pid" "$launcher_pid"' EXIT

fail() {
  echo "FAIL: $*"
  [ -n "${DISPLAY:-}" ] && import -window root "$artifacts/failure.png" 2> /dev/null &&
    echo "Screen at the failure: $artifacts/failure.png"
  for log in "$work"/*.log; do
    echo "--- $log"
    tail -n 20 "$log"
  done
  exit 1
}

dest=$work/dest
installed=$dest$prefix

echo "== cmake --install with DESTDIR"
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || fail "cmake --install failed"
for f in bin/kelpwar lib/kelpwar/kelpwar lib/kelpwar/launcher share/kelpwar/SCRIPT/levels.scr \
  share/kelpwar/SCRIPT/topten.scr share/applications/kelpwar.desktop share/man/man6/kelpwar.6.gz \
  share/metainfo/org.kelpwar.kelpwar.metainfo.xml; do
  [ -e "$installed/$f" ] || fail "$prefix/$f was not installed"
done
[ -d "$installed/share/kelpwar/GFX" ] && [ -d "$installed/share/kelpwar/SFX" ] || fail "the pictures and sounds were not installed"
[ -x "$installed/bin/kelpwar" ] || fail "$prefix/bin/kelpwar cannot be run"
[ ! -e "$installed/games" ] || fail "the Debian package's copy of the command was installed too"
if find "$installed" -name .gitkeep | grep -q .; then
  fail "git's placeholders were installed: $(find "$installed" -name .gitkeep | head -n 3)"
fi
if find "$installed/share/kelpwar" -perm /022 | grep -q .; then
  fail "shipped data others can write to: $(find "$installed/share/kelpwar" -perm /022 | head -n 3)"
fi
for program in kelpwar launcher; do
  if readelf -d "$installed/lib/kelpwar/$program" | grep -E 'R(UN)?PATH' | grep -q "$build"; then
    fail "the installed $program looks for libraries in the build folder"
  fi
done
if grep -rlI -- "$build" "$installed" | grep -q .; then
  fail "installed text files name the build folder: $(grep -rlI -- "$build" "$installed" | head -n 3)"
fi

echo "== Validators"
desktop-file-validate "$installed/share/applications/kelpwar.desktop" > "$work/validate.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/validate.log")"
appstreamcli validate --pedantic --no-net "$installed/share/metainfo/org.kelpwar.kelpwar.metainfo.xml" > "$work/validate.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/validate.log")"
for size in 32 48 64 128 256; do
  icon=$installed/share/icons/hicolor/${size}x${size}/apps/kelpwar.png
  file -b "$icon" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" || fail "the $size pixel icon: $(file -b "$icon")"
  [ "$(identify -format '%wx%h' "$icon" 2> "$work/identify.log")" = "${size}x${size}" ] ||
    fail "the $size pixel icon cannot be read: $(cat "$work/identify.log")"
  # Not one flat colour: the painter drew something.
  [ "$(convert "$icon" -format '%k' info:)" -gt 8 ] || fail "the $size pixel icon is nearly blank"
done

if command -v man > /dev/null; then
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$installed/share/man/man6/kelpwar.6.gz" 2> "$work/man.log" > /dev/null
  [ ! -s "$work/man.log" ] || fail "the manual page has faults: $(cat "$work/man.log")"
fi

# Every file, link and folder under the prefix, with its contents' checksum.
snapshot() {
  (cd "$dest" && find . -printf '%p %y %m %s %T@ %l\n' | sort && find . -type f -exec md5sum {} + | sort)
}
snapshot > "$work/prefix.before"

echo "== A read-only home: a clear message and a failure"
printf 'not a folder' > "$work/home-file"
HOME=$work/home-file XDG_DATA_HOME='' DISPLAY='' "$installed/bin/kelpwar" > "$work/readonly.log" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "the command succeeded with a home it cannot write to"
grep -qx "kelpwar: Cannot make the folder $work/home-file/.local/share/kelpwar: Not a directory." "$work/readonly.log" ||
  fail "no clear message for a home it cannot write to: $(cat "$work/readonly.log")"

echo "== kelpwar --watch: the command passes it on; a missing file is named where the player is"
mkdir -p "$work/saved"
saved=$(cd "$work/saved" && pwd -P)
(cd "$saved" && HOME=$work/home-watch XDG_DATA_HOME='' DISPLAY='' exec "$installed/bin/kelpwar" --watch) > "$work/watch.log" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "kelpwar --watch without a file ended with status $status, not 2"
grep -qx "kelpwar: --watch needs the file of a recording after it." "$work/watch.log" ||
  fail "no clear line for --watch without a file: $(cat "$work/watch.log")"
(cd "$saved" && HOME=$work/home-watch XDG_DATA_HOME='' DISPLAY='' exec "$installed/bin/kelpwar" --time gone.kwr) > "$work/watch.log" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "kelpwar --time with a missing file ended with status $status, not 1"
grep -qx "kelpwar: Cannot read the recording $saved/gone.kwr: No such file or directory." "$work/watch.log" ||
  fail "no clear line for a missing recording: $(cat "$work/watch.log")"
[ ! -e "$work/home-watch" ] || fail "a refused watch made the player's folder"

# A shipped level's golden replay, which the installed game plays to its end.
replay=$(cd "$(dirname "$0")/../replays" && pwd -P)/LEVEL1.kwr
# Times the replay with the player's folder in XDG_DATA_HOME=$1; the status must be 0.
time_replay() {
  (cd "$saved" && HOME=$work/home-watch XDG_DATA_HOME=$1 DISPLAY='' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    exec "$installed/bin/kelpwar" --time "$replay") > "$work/time.log" 2>&1
  status=$?
  [ "$status" -eq 0 ] || fail "kelpwar --time $replay ended with status $status: $(tail -n 5 "$work/time.log")"
}

echo "== kelpwar --time before the player ever played: no folder is made"
time_replay ''
[ ! -e "$work/home-watch" ] || fail "timing a recording made the player's folder: $(find "$work/home-watch" | head -n 5)"

MAIN='^Kelpwar - Launcher 1\.0$'
GAME='^Kelpwar$'
PLAY="208 104"

launcher_ended() { ! kill -0 "$launcher_pid" 2> /dev/null; }
game_ended() { [ -s "$player/game.status" ]; }

# Keys are held for a moment: the menu and the level read which keys are down.
press() {
  xdotool windowfocus --sync "$1" 2> /dev/null
  xdotool keydown "$2"
  sleep 0.3
  xdotool keyup "$2"
  sleep 0.2
}
# A click whose press and release arrive in different frames (a quick click does not fire). The
# pointer first goes a pixel aside, so the game sees it move even when it already stood there.
click_at() {
  xdotool mousemove --sync --window "$1" $(($2 - 1)) "$3" 2> /dev/null
  sleep 0.05
  xdotool mousemove --sync --window "$1" "$2" "$3" 2> /dev/null
  sleep 0.1
  xdotool mousedown 1
  sleep 0.06
  xdotool mouseup 1
  sleep 0.25
}
level_loaded() { grep -q "SCRIPT/LEVEL$1/potvory.scr" "$player/game.out"; }

# In a window twice the game's size, a click at the window's (640, 524) must land at the game's
# (320, 262), where the author's snake waits: the first level is then won and the second loaded.
# The intro does not read keys; Return chooses NEW GAME once the menu is up, a key ends the
# prepare and level-completed screens.
aim_at_scale_two() {
  local win=$1 end
  end=$((SECONDS + 45))
  until level_loaded 1; do
    [ "$SECONDS" -lt "$end" ] || fail "NEW GAME did not start the first level"
    press "$win" Return
  done
  # Both screens end on the next key, the level's frames ignore Space.
  end=$((SECONDS + 30))
  until level_loaded 2; do
    [ "$SECONDS" -lt "$end" ] || fail "clicks at the middle of the window at scale 2 did not hit the snake in the middle"
    press "$win" space
    # The game's window as it is now (found anew, should the game have made it again).
    win=$(visible "$GAME")
    for _ in 1 2 3; do click_at "$win" 640 524; done
  done
  import -window root "$artifacts/aimed-at-scale-two.png" 2> /dev/null
  [ -f "$player/SCRIPT/LEVEL1/potvory.scr" ] && [ ! -L "$player/SCRIPT/LEVEL1/potvory.scr" ] ||
    fail "the level author's own script was replaced"
}

# The player's command on a screen of the given size: the window must be the given size.
play_on() {
  local screen=$1 window=$2
  echo "== A $screen screen: a $window window"
  xvfb_start "$work" "$screen" || exit $?
  export HOME=$work/home-$screen XDG_DATA_HOME=$work/data-$screen
  export SDL_AUDIODRIVER=dummy
  unset SDL_VIDEODRIVER SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD KELPWAR_SCALE
  mkdir -p "$HOME"
  player=$XDG_DATA_HOME/kelpwar
  "$installed/bin/kelpwar" >> "$work/launcher.log" 2>&1 &
  launcher_pid=$!
  eventually is_visible "$MAIN" || fail "the launcher's window did not appear"

  # The player's folder: links to the programs and the shipped files, the player's own files.
  [ "$(readlink "$player/kelpwar")" = "$installed/lib/kelpwar/kelpwar" ] || fail "no link to the game in $player"
  [ "$(readlink "$player/SCRIPT/levels.scr")" = "$installed/share/kelpwar/SCRIPT/levels.scr" ] ||
    fail "no link to the shipped level list in $player"
  [ -L "$player/GFX" ] && fail "the pictures' folder is a link, not the player's folder"
  [ -f "$player/SCRIPT/topten.scr" ] && [ ! -L "$player/SCRIPT/topten.scr" ] || fail "the top ten is not the player's own file"
  cmp -s "$player/SCRIPT/topten.scr" "$installed/share/kelpwar/SCRIPT/topten.scr" || fail "the top ten is not the shipped one"
  [ "$(od -An -c "$player/opt.dat" | tr -s ' ')" = " S N D \r \n E F 1 \r \n E F 2 \r \n" ] ||
    fail "a new folder's opt.dat: $(od -c "$player/opt.dat")"

  if [ "$window" = 1280x960 ]; then
    # A level author's own first level, which must stay: one sea snake that surfaces at once in
    # the middle of the track, stays there and dies of one shell.
    rm "$player/SCRIPT/LEVEL1/potvory.scr"
    sed -e 's/^dolez .*/dolez 1/' -e 's/^rychlost .*/rychlost 0/' -e 's/^hloubka_min .*/hloubka_min 0/' \
      -e 's/^hloubka_max .*/hloubka_max 1/' -e 's/^dolni_interval .*/dolni_interval 30/' \
      -e 's/^horni_interval .*/horni_interval 31/' -e 's/^zivoty .*/zivoty 1/' -e 's/^pocet .*/pocet 1/' \
      "$installed/share/kelpwar/SCRIPT/LEVEL1/potvory.scr" > "$player/SCRIPT/LEVEL1/potvory.scr"
  fi

  # The game the launcher starts, with its process id and exit status kept beside it.
  rm "$player/kelpwar"
  cat > "$player/kelpwar" << EOF
#!/bin/sh
"$installed/lib/kelpwar/kelpwar" "\$@" > game.out 2> game.err &
echo \$! > game.pid
wait \$!
echo \$? > game.status
EOF
  chmod +x "$player/kelpwar"

  local main
  main=$(visible "$MAIN")
  click "$main" $PLAY
  eventually test -s "$player/game.pid" || fail "Play did not start the game"
  game_pid=$(cat "$player/game.pid")
  eventually is_visible "$GAME" || fail "the game's window did not appear"
  local game_window size
  game_window=$(visible "$GAME")
  eventually test "$(window_size "$game_window")" = "$window" ||
    fail "the game's window is $(window_size "$game_window"), not $window"
  import -window root "$artifacts/screen-$screen.png" 2> /dev/null
  [ "$window" = 1280x960 ] && aim_at_scale_two "$game_window"

  kill -TERM "$game_pid"
  EVENTUALLY_TENTHS=100 eventually game_ended || fail "the game did not end within 10 s of SIGTERM"
  game_pid=""
  [ "$(cat "$player/game.status")" = 0 ] || fail "the game ended with status $(cat "$player/game.status") on SIGTERM"
  grep -q '^FRAMES : ' "$player/fps.txt" 2> /dev/null || fail "no fps.txt in the player's folder"
  cmp -s "$player/SCRIPT/topten.scr" "$installed/share/kelpwar/SCRIPT/topten.scr" ||
    fail "the top ten was not saved as it was"

  kill -TERM "$launcher_pid"
  eventually launcher_ended || fail "the launcher did not end on SIGTERM"
  wait "$launcher_pid"
  status=$?
  launcher_pid=""
  [ "$status" -eq 0 ] || fail "the launcher ended with status $status on SIGTERM"
  [ ! -e "$HOME/.fltk" ] || fail "the launcher left $(find "$HOME/.fltk" -type f | head -n 1) in the home"
  xvfb_stop
}

play_on 1920x1200 1280x960
play_on 1024x768 640x480

echo "== kelpwar --time in the player's folder: nothing in it is made or changed"
player=$work/data-1024x768/kelpwar
rm "$player/opt.dat" "$player/SCRIPT/topten.scr"
(cd "$player" && find . -printf '%p %y %m %s %T@ %l\n' | sort) > "$work/player.before"
time_replay "$work/data-1024x768"
(cd "$player" && find . -printf '%p %y %m %s %T@ %l\n' | sort) > "$work/player.after"
diff "$work/player.before" "$work/player.after" > "$work/player.diff" ||
  fail "timing a recording changed the player's folder: $(head -n 10 "$work/player.diff")"

echo "== Nothing under the prefix changed"
snapshot > "$work/prefix.after"
diff "$work/prefix.before" "$work/prefix.after" > "$work/prefix.diff" || fail "the installed files changed: $(head -n 10 "$work/prefix.diff")"

echo "PASS: screenshots in $artifacts"
