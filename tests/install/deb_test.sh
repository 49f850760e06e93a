#!/usr/bin/env bash
# The Debian package as a player gets it: cpack builds the .deb from the build folder, lintian
# finds no error or warning in it and no hardening tag even among its informational ones, the
# files it ships are the game's (no placeholder of git), its AppStream data passes the pedantic
# validator and its menu entry the desktop one; then the package is unpacked into a scratch root
# and that root's command runs in Xvfb up to the launcher's window and a game that shows its first
# picture and is still running when it is stopped (and ends well on that), with a home of its own
# in which nothing is left outside the player's folder.
# Usage: deb_test.sh BUILD_FOLDER ARTIFACT_FOLDER
# Exit status 77 (skipped) only when no X server can be started here.
set -uo pipefail

build=$(cd "$1" && pwd -P)
artifacts=$2

source "$(dirname "$0")/../support/xvfb.sh"

require_tools cpack dpkg-deb lintian appstreamcli desktop-file-validate xdotool import convert compare

# No dash in the folder's name: the game reads its switches anywhere in its arguments' text.
work=$(mktemp -d "${TMPDIR:-/tmp}/kelpwar_deb_XXXXXX")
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

echo "== cpack -G DEB"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package") > "$work/cpack.log" 2>&1 ||
  fail "cpack failed"
deb=$(find "$work/package" -maxdepth 1 -name 'kelpwar_*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no kelpwar_*.deb"
echo "package: $(basename "$deb")"

echo "== lintian"
# Lintian at its default level: no error, no warning. Then with the informational tags, where
# the hardening tags live: none of those either.
lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
# A lintian that does not run finds nothing: its status counts.
lintian -I "$deb" > "$work/lintian-info.log" 2>&1 || fail "lintian -I failed: $(cat "$work/lintian-info.log")"
if grep -E '^[EWI]: .*hardening' "$work/lintian-info.log"; then
  fail "lintian -I finds hardening tags (build with dpkg-buildflags' hardening flags)"
fi
grep -E '^[EWIPX]: ' "$work/lintian-info.log" | sed 's/^/  lintian -I note: /'

echo "== What the package ships"
dpkg-deb -c "$deb" > "$work/contents.log" || fail "dpkg-deb cannot list the package"
if grep -E '/\.gitkeep$|/\.git/' "$work/contents.log"; then
  fail "the package ships git's placeholders"
fi
root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb cannot unpack the package"
for f in usr/games/kelpwar usr/lib/kelpwar/kelpwar usr/lib/kelpwar/launcher usr/share/kelpwar/SCRIPT/levels.scr \
  usr/share/applications/kelpwar.desktop usr/share/metainfo/org.kelpwar.kelpwar.metainfo.xml \
  usr/share/man/man6/kelpwar.6.gz usr/share/doc/kelpwar/copyright; do
  [ -e "$root/$f" ] || fail "the package has no /$f"
done

echo "== Validators"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/org.kelpwar.kelpwar.metainfo.xml" \
  > "$work/appstream.log" 2>&1 || fail "appstreamcli validate --pedantic: $(cat "$work/appstream.log")"
desktop-file-validate "$root/usr/share/applications/kelpwar.desktop" > "$work/desktop.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/desktop.log")"

echo "== The unpacked root's command in Xvfb"
xvfb_start "$work" 1024x768 || exit $?
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD KELPWAR_SCALE
mkdir -p "$HOME"
player=$XDG_DATA_HOME/kelpwar
"$root/usr/games/kelpwar" > "$work/launcher.log" 2>&1 &
launcher_pid=$!
eventually is_visible '^Kelpwar - Launcher 1\.0$' || fail "the launcher's window did not appear"
[ "$(readlink "$player/kelpwar")" = "$root/usr/lib/kelpwar/kelpwar" ] || fail "no link to the package's game in $player"
[ ! -e "$player/SCRIPT/.gitkeep" ] || fail "the player's folder has git's placeholder"

# The game the launcher starts, with its process id and exit status kept beside it.
rm "$player/kelpwar"
cat > "$player/kelpwar" << EOF
#!/bin/sh
"$root/usr/lib/kelpwar/kelpwar" "\$@" > game.out 2> game.err &
echo \$! > game.pid
wait \$!
echo \$? > game.status
EOF
chmod +x "$player/kelpwar"
click "$(visible '^Kelpwar - Launcher 1\.0$')" 208 104
eventually test -s "$player/game.pid" || fail "Play did not start the game"
game_pid=$(cat "$player/game.pid")
eventually is_visible '^Kelpwar$' || fail "the game's window did not appear"
# The game shows its first picture, the intro's title from the package's own files.
win=$(visible '^Kelpwar$')
game=$root/usr/share/kelpwar
shows_title() { grab && looks_like GFX/INTRO/title.bmp 0 0 640 480; }
within 10 shows_title || fail "the game did not show its first picture (GFX/INTRO/title.bmp)"
cp "$work/grab.png" "$artifacts/deb-game.png"
# And is still running when it is stopped.
kill -0 "$game_pid" 2> /dev/null || fail "the game is no longer running before it is stopped"
[ ! -s "$player/game.status" ] || fail "the game ended with status $(cat "$player/game.status") before it was stopped"
kill -TERM "$game_pid"
EVENTUALLY_TENTHS=100 eventually test -s "$player/game.status" || fail "the game did not end within 10 s of SIGTERM"
game_pid=""
[ "$(cat "$player/game.status")" = 0 ] || fail "the game ended with status $(cat "$player/game.status") on SIGTERM"
kill -TERM "$launcher_pid"
eventually eval '! kill -0 "$launcher_pid" 2> /dev/null' || fail "the launcher did not end on SIGTERM"
wait "$launcher_pid"
status=$?
launcher_pid=""
[ "$status" -eq 0 ] || fail "the launcher ended with status $status on SIGTERM"
xvfb_stop

echo "== Nothing left in the home outside the player's folder"
left=$(cd "$HOME" && find . -mindepth 1 | grep -vE '^\./\.local(/share(/kelpwar(/.*)?)?)?$')
[ -z "$left" ] || fail "files left in the home outside the player's folder: $(echo "$left" | head -n 5 | tr '\n' ' ')"

echo "PASS: $(basename "$deb"); screenshot in $artifacts"
