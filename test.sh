#!/usr/bin/env bash
# Set up, build and run every test: the normal build, then a clang build with
# AddressSanitizer, UndefinedBehaviorSanitizer and the fuzz smoke runs. Ends with a summary of what
# passing tests warned about, skipped or noted, and of missed benchmark targets, so that nothing a
# test says is lost in a green run, then the time each stage took.
#
# CI=true: a skipped test (or a GoogleTest case skipped inside a test) fails the run with its
# reason; elsewhere a skip is listed in the summary and the run can still pass.
set -uo pipefail
cd "$(dirname "$0")"
here=$(pwd)

stage_names=()
stage_seconds=()
run_started=$SECONDS
stage_started=$SECONDS
stage_done() {
  stage_names+=("$1")
  stage_seconds+=($((SECONDS - stage_started)))
  stage_started=$SECONDS
}
print_stage_times() {
  echo "== Stage times"
  local i
  for i in "${!stage_names[@]}"; do
    printf '  %-38s %4d s\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
  done
  local total=$((SECONDS - run_started))
  printf '  %-38s %4d s (%d min %02d s)\n' "total" "$total" $((total / 60)) $((total % 60))
}

source tools/setup.sh
kelpwar_setup
stage_done "setup"
set -e
jobs=$(nproc)

# Ninja schedules both cores more evenly than make; a folder configured before keeps its generator.
generator() { [ -f "$1/CMakeCache.txt" ] || echo "-GNinja"; }

echo "== Build (gcc)"
cmake -S . -B build $(generator build) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELPWAR_TESTS=ON > /dev/null
cmake --build build -j"$jobs"
stage_done "build (gcc)"

echo "== Build (clang, sanitizers, fuzzers)"
# The pictures and sounds are the normal build's: the same source draws the same files.
CC=clang CXX=clang++ cmake -S . -B build-asan $(generator build-asan) -DCMAKE_BUILD_TYPE=Debug \
  -DKELPWAR_SANITIZE=ON -DKELPWAR_FUZZ=ON -DKELPWAR_TESTS=ON -DKELPWAR_MEDIA_FROM="$here/build/dist" > /dev/null
cmake --build build-asan -j"$jobs"
stage_done "build (clang, sanitizers)"

# Tests that carry none of the known labels would be missed by "ctest -L".
unlabelled() {
  (cd "$1" && ctest -N -LE '^(unit|campaign|e2e|fuzz|bench|replay|monkey|install|style)$' 2> /dev/null) |
    sed -n 's/^ *Test *#[0-9]*: /  '"$1"': no label: /p'
}

# Tests of a build folder, so many at a time, results to the named JUnit file. A run that matches
# no test fails; the results, with the whole output of passing tests, go to the summary.
run_tests() {
  local build=$1 junit=$2 parallel=$3
  shift 3
  (cd "$build" && ctest "$@" --output-on-failure --no-tests=error -j"$parallel" \
    --test-output-size-passed 1048576 --output-junit "$here/$build/Testing/$junit")
}

set +e
status=0
echo "== Tests (gcc)"
rm -f build/Testing/test.sh.xml build-asan/Testing/test.sh.xml build-asan/Testing/e2e.xml
# The real-window end-to-end tests of the game, the launcher and watching a run play in real time;
# they run once, in the sanitizer build, where they also look for leaks and undefined behaviour.
run_tests build test.sh.xml "$jobs" -E '^(game|launcher|watch)_end_to_end$' || status=1
stage_done "tests (gcc)"
echo "== Tests (sanitizers and fuzz smoke runs)"
# Leaks are reported; only the libraries' own known leaks are suppressed (tests/lsan.supp). Every
# program of that build carries the sanitizers' options and that list, so ctest needs nothing here.
# The real-window tests each ask for the whole machine, so that nothing busy starves them; they
# mostly wait on the clock, so they share it with each other only: first, together.
run_tests build-asan e2e.xml $((2 * jobs)) -L '^e2e$' || status=1
# Then the rest. The long plays of the campaign's cases run in the gcc build only: the golden
# replays and the monkey play every level here, and the checker's own play (which a sanitizer's
# report must fail) stays.
run_tests build-asan test.sh.xml "$jobs" -LE '^e2e$' -E '^(Autoplay|ShippedReplay|HumanLikePlayer|HumanLikeRecording)\.' || status=1
stage_done "tests (sanitizers, fuzz smoke runs)"

echo "== Summary: what passing tests warned about, noted, skipped or missed"
ci_option=()
[ "${CI:-}" = true ] && ci_option=(--ci)
notes=$(python3 tests/support/test_summary.py "${ci_option[@]}" \
  build=build/Testing/test.sh.xml build-asan=build-asan/Testing/e2e.xml \
  build-asan=build-asan/Testing/test.sh.xml) || status=1
unlabelled_tests=$(unlabelled build)
if [ -n "$unlabelled_tests" ]; then
  notes=${notes:+$notes$'\n'}$unlabelled_tests
fi
if grep -q 'MISSED' <<< "$notes"; then
  # The smoke runs share the machine with the whole suite: their ratios only point the way.
  notes+=$'\n'"  A benchmark target read MISSED beside the other tests: check it with tools/frame_check.sh, alone on a quiet machine (README, Performance)."
fi
if [ -n "$notes" ]; then
  echo "$notes"
else
  echo "  nothing"
fi
print_stage_times
if [ "$status" -ne 0 ]; then
  echo "Some tests failed."
else
  echo "All tests passed."
fi
exit "$status"
