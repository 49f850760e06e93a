#!/bin/sh
# Long fuzz campaigns: tools/fuzz.sh [TARGET...] [--minutes N] [--runs N] [--jobs N] [--build DIR]
#
# Runs each named fuzz target (all 16 when none is named: misc levels menu topten in images weapons
# delo potvory panel plane bonusy bitmap font opt recording) for N minutes (default 10) with N jobs (default
# 1), or until it has tried --runs inputs if that comes first, starting from the committed corpus
# in tests/fuzz/corpus/<target> and the dictionary made at build time. Afterwards the new corpus
# entries are merged (minimised) back into the committed corpus, and every crash, timeout or
# out-of-memory input is copied to tests/fuzz/regressions/<target>/<kind>-<hash>, where the
# fuzz_regressions test replays it on every ctest run. The build folder (default build-fuzz) must be configured with clang and
# -DKELPWAR_FUZZ=ON -DKELPWAR_SANITIZE=ON. A summary line per target gives inputs, rate, coverage
# and findings. The fuzzer runs at niceness 10 (or the caller's, when higher): the machine is
# shared.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
minutes=10
runs_limit=-1
jobs=1
build="$root/build-fuzz"
targets=""
all="misc levels menu topten in images weapons delo potvory panel plane bonusy bitmap font opt recording"

while [ $# -gt 0 ]; do
    case "$1" in
        --minutes) minutes=$2; shift 2 ;;
        --runs) runs_limit=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --build) build=$(cd "$2" && pwd); shift 2 ;;
        -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
        -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
        *) targets="$targets ${1#fuzz_}"; shift ;;
    esac
done
[ -n "$targets" ] || targets=$all

niceness=$(( $(nice) < 10 ? 10 - $(nice) : 0 ))
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}allocator_may_return_null=1"
work="$build/fuzz-campaign"
mkdir -p "$work"
status=0
seconds=$(awk "BEGIN { print int($minutes * 60) }")

for target in $targets; do
    program="$build/tests/fuzz_$target"
    dictionary="$build/tests/fuzz_$target.dict"
    corpus="$root/tests/fuzz/corpus/$target"
    if [ ! -x "$program" ]; then
        echo "fuzz.sh: $program is missing; build it with: cmake --build $build --target fuzz_$target" >&2
        exit 2
    fi
    rm -rf "${work:?}/$target"
    mkdir -p "$corpus" "$work/$target/new" "$work/$target/artifacts"
    log="$work/$target/log"
    # With several jobs libFuzzer writes fuzz-<n>.log files in the working folder.
    (cd "$work/$target" &&
        nice -n "$niceness" "$program" -max_total_time="$seconds" -runs="$runs_limit" -timeout=10 -rss_limit_mb=2048 \
            -dict="$dictionary" -jobs="$jobs" -workers="$jobs" -print_final_stats=1 \
            -artifact_prefix="$work/$target/artifacts/" "$work/$target/new" "$corpus" >"$log" 2>&1) || true
    [ "$jobs" -gt 1 ] && cat "$work/$target"/fuzz-*.log >>"$log" 2>/dev/null || true

    # Findings: named, kept for the replay test.
    found=0
    for artifact in "$work/$target/artifacts"/*; do
        [ -f "$artifact" ] || continue
        mkdir -p "$root/tests/fuzz/regressions/$target"
        cp "$artifact" "$root/tests/fuzz/regressions/$target/$(basename "$artifact")"
        found=$((found + 1))
        status=1
    done

    # Merge what the campaign found into the committed corpus, keeping only what adds coverage.
    mkdir -p "$work/$target/merged"
    nice -n "$niceness" "$program" -merge=1 -timeout=10 -rss_limit_mb=2048 "$work/$target/merged" "$corpus" \
        "$work/$target/new" >"$work/$target/merge.log" 2>&1 || true
    if [ -n "$(ls "$work/$target/merged")" ]; then
        rm -f "$corpus"/*
        cp "$work/$target/merged"/* "$corpus"/
    fi

    runs=$(grep -h '^stat::number_of_executed_units' "$log" | awk '{s += $2} END {print s + 0}')
    rate=$(grep -h '^stat::average_exec_per_sec' "$log" | awk '{s += $2} END {print s + 0}')
    cov=$(grep -h -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
    ft=$(grep -h -o 'ft: [0-9]*' "$log" | tail -1 | awk '{print $2}')
    took=$(grep -h -o '^Done [0-9]* runs in [0-9]*' "$log" | awk '{s += $5} END {print s + 0}')
    echo "fuzz_$target: $runs inputs in $took s, $rate inputs/s, cov ${cov:-?} ft ${ft:-?}," \
        "corpus $(ls "$corpus" | wc -l) files, $found findings"
    [ "$found" -eq 0 ] || grep -h -E 'ERROR|SUMMARY' "$log" | head -5
done
exit $status
