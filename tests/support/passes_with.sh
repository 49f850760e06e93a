#!/usr/bin/env bash
# Runs a program for a test that must both succeed and say something: it passes only when the
# program exits 0 and a line of its output (standard output and error together) matches REGEX
# (grep -E). A report after the expected line, or a crash once it is printed, fails it.
# Usage: passes_with.sh REGEX PROGRAM [ARGUMENT...]
set -uo pipefail
if [ "$#" -lt 2 ]; then
  echo "usage: passes_with.sh REGEX PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
regex=$1
shift
output=$(mktemp "${TMPDIR:-/tmp}/kelpwar_output_XXXXXX")
trap 'rm -f "$output"' EXIT
"$@" > "$output" 2>&1
status=$?
cat "$output"
if [ "$status" -ne 0 ]; then
  echo "FAIL: $1 ended with status $status."
  exit 1
fi
if ! grep -Eq -- "$regex" "$output"; then
  echo "FAIL: no line of $1's output matches: $regex"
  exit 1
fi
