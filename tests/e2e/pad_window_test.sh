#!/usr/bin/env bash
# The pad's crosshair in a real window: pad_window in an X server of its own, at window scale 2
# (what the launcher picks on a 1080p screen) and 3, on a 1920x1080 screen. (Full screen is not
# run here: in Xvfb, without a window manager, sdl12-compat's full screen keeps even the X
# pointer within the top-left 640x480 pixels of the screen, as no real screen does.)
# Usage: pad_window_test.sh PROGRAM
# Exit status 77 (skipped) only when no X server can be started here.
set -uo pipefail
source "$(dirname "$0")/../support/xvfb.sh"

program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kelpwar-pad-window-XXXXXX")
trap 'xvfb_cleanup "$work"' EXIT

xvfb_start "$work" 1920x1080 || exit $?
export SDL_AUDIODRIVER=dummy

status=0
for scale in 2 3; do
  echo "--- window scale $scale"
  # KELPWAR_E2E_PRELOAD: libraries to keep loaded in the program (tests/e2e/CMakeLists.txt).
  LD_PRELOAD="${KELPWAR_E2E_PRELOAD:-${LD_PRELOAD:-}}" SDL12COMPAT_WINDOW_SCALING=$scale "$program" || status=1
done
exit "$status"
