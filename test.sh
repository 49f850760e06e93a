#!/usr/bin/env bash
# Set up, build and run every test: the normal build, then a clang build with
# AddressSanitizer, UndefinedBehaviorSanitizer and the fuzz smoke runs. Ends with a summary of what
# passing tests warned about, skipped or noted, so that nothing a test says is lost in a green run.
set -uo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
kelpwar_setup
set -e
jobs=$(nproc)
here=$(pwd)

echo "== Build (gcc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELPWAR_TESTS=ON > /dev/null
cmake --build build -j"$jobs"

echo "== Build (clang, sanitizers, fuzzers)"
CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
  -DKELPWAR_SANITIZE=ON -DKELPWAR_FUZZ=ON -DKELPWAR_TESTS=ON > /dev/null
cmake --build build-asan -j"$jobs"

# What the passing tests of one build said beyond passing: skipped tests, and every line of their
# output that warns, notes or skips (GoogleTest's own bookkeeping lines aside).
summarise() {
  local build=$1 log=$1/Testing/Temporary/test.sh.log
  [ -f "$log" ] || { echo "$build: no test log"; return; }
  awk -v build="$build" '
    /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); n = 0; out = 0; next }
    /^Output:$/ { out = 1; getline; next }
    /^<end of output>$/ { out = 0; next }
    out { lines[++n] = $0; next }
    /^Test (Passed|Failed|Skipped|Not Run)/ || /^Test [A-Z]/ {
      status = $0
      if (status ~ /^Test Passed/) {
        for (i = 1; i <= n; ++i) {
          line = lines[i]
          if (line ~ /^\[ *(RUN|OK|PASSED|FAILED) *\]|^\[-+\]|^\[=+\]|^Running main\(\) from|^Note: Google Test filter/) continue
          if (tolower(line) ~ /(^|[^a-z])(warn|warning|note|skip|skipped|disabled|not measured)([^a-z]|$)/)
            print "  " build ": " name ": " line
        }
      } else if (status !~ /^Test Failed/) {
        print "  " build ": " name ": " status
        for (i = 1; i <= n; ++i) if (lines[i] ~ /SKIP/) print "  " build ": " name ": " lines[i]
      }
      n = 0
    }
  ' "$log" | sort -u | head -n 200
}

# Tests that carry none of the known labels would be missed by "ctest -L".
unlabelled() {
  (cd "$1" && ctest -N -LE '^(unit|campaign|e2e|fuzz|bench|replay|monkey|install|style)$' 2> /dev/null) |
    sed -n 's/^ *Test *#[0-9]*: /  '"$1"': no label: /p'
}

set +e
status=0
echo "== Tests (gcc)"
(cd build && ctest --output-on-failure -j"$jobs") || status=1
cp build/Testing/Temporary/LastTest.log build/Testing/Temporary/test.sh.log
echo "== Tests (sanitizers and fuzz smoke runs)"
# Leaks are reported; only the libraries' own known leaks are suppressed (tests/lsan.supp).
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs") || status=1
cp build-asan/Testing/Temporary/LastTest.log build-asan/Testing/Temporary/test.sh.log

echo "== Summary: what passing tests warned about, noted or skipped"
notes=$( { summarise build; summarise build-asan; unlabelled build; } )
if [ -n "$notes" ]; then
  echo "$notes"
else
  echo "  nothing"
fi
if [ "$status" -ne 0 ]; then
  echo "Some tests failed."
else
  echo "All tests passed."
fi
exit "$status"
