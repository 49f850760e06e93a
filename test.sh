#!/usr/bin/env bash
# Set up, build and run every test: the normal build, then a clang build with
# AddressSanitizer, UndefinedBehaviorSanitizer and the fuzz smoke runs.
set -uo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
kelpwar_setup
set -e
jobs=$(nproc)

echo "== Build (gcc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$jobs"

echo "== Build (clang, sanitizers, fuzzers)"
CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
  -DKELPWAR_SANITIZE=ON -DKELPWAR_FUZZ=ON > /dev/null
cmake --build build-asan -j"$jobs"

set +e
status=0
echo "== Tests (gcc)"
(cd build && ctest --output-on-failure -j"$jobs") || status=1
echo "== Tests (sanitizers and fuzz smoke runs)"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs") || status=1
if [ "$status" -ne 0 ]; then
  echo "Some tests failed."
fi
exit "$status"
