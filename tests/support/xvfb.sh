# Helpers for the tests that run real programs in an X server of their own (Xvfb).
# Source it from bash; it defines functions only and sets DISPLAY in xvfb_start.
#
#   require_tools TOOL...           fails the test, naming the first missing tool
#   xvfb_start WORK [WIDTHxHEIGHT]  starts Xvfb (1024x768 unless given), DISPLAY set; returns 77
#                                   with the reason on standard output when no server can start
#   xvfb_stop                       ends the server started here
#   xvfb_cleanup WORK [PID...]      the end of a run (an EXIT trap): ends the given processes (empty
#                                   ones skipped) and the server, waits for them, removes WORK
#   eventually CMD...               polls CMD for up to 15 s (EVENTUALLY_TENTHS tenths)
#   within SECONDS CMD...           polls CMD for up to SECONDS
#   visible NAME-REGEX              the first visible window of that name, or nothing
#   is_visible / is_gone NAME       whether such a window is shown
#   is_at WINDOW X,Y                the window's position is X,Y
#   window_size WINDOW              the window's size as WIDTHxHEIGHT
#   click WINDOW X Y                a left click at a point of the window's client area

xvfb_pid=""

require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" > /dev/null; then
      echo "FAIL: $tool is missing (tools/setup.sh installs it)."
      exit 1
    fi
  done
}

xvfb_start() {
  local work=$1 size=${2:-1024x768}
  if ! command -v Xvfb > /dev/null; then
    echo "SKIPPED: Xvfb is not installed, so no X server can be started here."
    return 77
  fi
  # A free display number comes back from the server itself, so parallel runs cannot collide.
  # -noreset keeps the server up between clients: a program started right after another one
  # ended would otherwise meet a server in the middle of its reset.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
  xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2> /dev/null || break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "SKIPPED: Xvfb cannot start here:"
    cat "$work/xvfb.log"
    return 77
  fi
  export DISPLAY=":$(head -n 1 "$work/display")"
}

xvfb_stop() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2> /dev/null
    wait "$xvfb_pid" 2> /dev/null
    xvfb_pid=""
  fi
}

xvfb_cleanup() {
  local work=$1 pid
  shift
  for pid in "$@"; do
    [ -n "$pid" ] && kill "$pid" 2> /dev/null
  done
  xvfb_stop
  wait 2> /dev/null
  rm -rf "$work"
}

EVENTUALLY_TENTHS=${EVENTUALLY_TENTHS:-150}
eventually() {
  local _
  for _ in $(seq "$EVENTUALLY_TENTHS"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

within() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$end" ]; do
    "$@" && return 0
    sleep 0.2
  done
  "$@"
}

visible() { xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1; }
is_visible() { [ -n "$(visible "$1")" ]; }
shown() { is_visible "$1"; }
is_gone() { [ -z "$(visible "$1")" ]; }
# A window is placed a moment after it is mapped; on a busy machine that moment can be long.
is_at() { xdotool getwindowgeometry "$1" 2> /dev/null | grep -q "Position: $2"; }
window_size() { xdotool getwindowgeometry "$1" 2> /dev/null | sed -n 's/.*Geometry: //p'; }
click() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }

# The game's window is $win for these three: a test sets it once it has found the window.
# Keys go to the game's window: it gets the keyboard before every press. Keys are held for a
# moment: the menu and the level read which keys are down, so a press and release handled
# together would count as nothing. Held less than the X server's autorepeat delay.
focus() { xdotool windowfocus --sync "$win" 2> /dev/null; }
press() {
  focus
  xdotool keydown "$1"
  sleep "${2:-0.3}"
  xdotool keyup "$1"
  sleep 0.2
}
# A click whose press and release arrive in different frames (a quick click does not fire).
click_at() {
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.06
  xdotool mouseup 1
  sleep 0.25
}

# The game window's picture ($win, into $work), for comparing with the pictures of the game
# folder $game.
# Every grab is bounded: import waits on the X server, which a window going away can stall.
grab() { timeout 10 import -window "$win" "$work/grab.png" 2> /dev/null; }

# Part of the last grab compared with part of a picture of the game folder: true when fewer than
# max_percent of the pixels differ by more than the 16-bit display can explain.
# Usage: looks_like PICTURE X Y W H [PX PY] [MAX_PERCENT]
looks_like() {
  local picture=$1 x=$2 y=$3 w=$4 h=$5 px=${6:-$2} py=${7:-$3} max=${8:-10}
  local differing
  convert "$work/grab.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/seen.png" 2> /dev/null || return 1
  convert "$game/$picture" -crop "${w}x${h}+${px}+${py}" +repage "$work/expected.png" 2> /dev/null || return 1
  differing=$(compare -metric AE -fuzz 6% "$work/seen.png" "$work/expected.png" null: 2>&1)
  differing=${differing%%.*}
  [[ "$differing" =~ ^[0-9]+$ ]] || return 1
  [ $((differing * 100)) -lt $((w * h * max)) ]
}
