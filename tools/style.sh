#!/usr/bin/env bash
# The house style kept by tools: clang-format (.clang-format) over every tracked C/C++ file, and
# clang-tidy (.clang-tidy) over the translation units of the game, the launcher and the tools.
#
#   tools/style.sh --check [BUILD]   reports every line clang-format would change and every
#                                    clang-tidy finding; exits 1 when there is any
#   tools/style.sh --fix             formats every tracked C/C++ file in place (what clang-tidy
#                                    finds is mended by hand, or its check turned off with a reason)
#   --format-only / --tidy-only      with --check, only the one half
#
# BUILD is a configured build folder (default: build); clang-tidy reads its compile_commands.json
# and the headers its configuration generated. STYLE_JOBS sets how many clang-tidy run at once
# (default: the number of processors).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
mode="" build="$root/build" format=1 tidy=1
for arg in "$@"; do
  case "$arg" in
    --check | --fix) mode=$arg ;;
    --format-only) tidy=0 ;;
    --tidy-only) format=0 ;;
    -*) echo "style.sh: unknown option $arg" >&2; exit 2 ;;
    *) build=$(cd "$arg" 2> /dev/null && pwd) || { echo "style.sh: no build folder $arg" >&2; exit 2; } ;;
  esac
done
if [ -z "$mode" ]; then
  sed -n '5,14s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
jobs=${STYLE_JOBS:-$(nproc)}

for tool in clang-format clang-tidy; do
  if ! command -v "$tool" > /dev/null; then
    echo "FAIL: $tool is missing (tools/setup.sh installs it)."
    exit 1
  fi
done

# Every C/C++ file of the project: the ones git tracks, or, outside a checkout, the ones below
# the source folders.
sources() {
  if git -C "$root" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    git -C "$root" ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' '*.h.in'
  else
    (cd "$root" && find game launcher tools tests bench -type f \
      \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.h.in' \) | sort)
  fi
}
mapfile -t files < <(sources)

if [ "$mode" = "--fix" ]; then
  (cd "$root" && clang-format -i --style=file "${files[@]}")
  exit $?
fi

status=0
if [ "$format" = 1 ]; then
  # One line per place that differs, as "file:line:col: error: code should be clang-formatted".
  out=$(cd "$root" && clang-format --dry-run --Werror --style=file "${files[@]}" 2>&1)
  if [ $? -ne 0 ] || [ -n "$out" ]; then
    echo "$out" | grep -E '^[^ ].*: (error|warning):' | head -n 200
    echo "FAIL: clang-format would change $(echo "$out" | grep -cE ': (error|warning):') places; tools/style.sh --fix formats them."
    status=1
  else
    echo "clang-format: ${#files[@]} files formatted."
  fi
fi

if [ "$tidy" = 1 ]; then
  if [ ! -f "$build/compile_commands.json" ]; then
    echo "FAIL: $build/compile_commands.json is missing (configure the build folder with CMake first)."
    exit 1
  fi
  # The game's, the launcher's and the tools' own translation units: tracked files only, so
  # nothing the build generated is read as ours.
  mapfile -t units < <(
    python3 - "$build/compile_commands.json" "$root" "${files[@]}" << 'EOF'
import json, os, sys
database, root, tracked = sys.argv[1], sys.argv[2], set(sys.argv[3:])
seen = set()
for entry in json.load(open(database)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.split(os.sep)[0] in ("game", "launcher", "tools") and rel in tracked and rel not in seen:
        seen.add(rel)
        print(rel)
EOF
  )
  if [ "${#units[@]}" -eq 0 ]; then
    echo "FAIL: $build/compile_commands.json lists none of the game's, launcher's or tools' files."
    exit 1
  fi
  logs=$(mktemp -d "${TMPDIR:-/tmp}/kelpwar-tidy-XXXXXX")
  trap 'rm -rf "$logs"' EXIT
  # Each unit writes its own log, so the findings of parallel runs do not mix.
  printf '%s\n' "${units[@]}" | (cd "$root" && xargs -P "$jobs" -I{} sh -c \
    'clang-tidy --quiet -p "$1" "$2" > "$3/$(echo "$2" | tr / _).log" 2>&1 || echo "$2" >> "$3/failed"' \
    _ "$build" {} "$logs")
  findings=$(cat "$logs"/*.log | grep -E '^[^ ].*: (warning|error):' | sort -u)
  if [ -n "$findings" ] || [ -s "$logs/failed" ]; then
    for log in "$logs"/*.log; do
      grep -qE ': (warning|error):' "$log" && grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log"
    done
    [ -s "$logs/failed" ] && echo "clang-tidy failed on: $(tr '\n' ' ' < "$logs/failed")"
    echo "FAIL: clang-tidy: $(echo "$findings" | grep -c .) findings in ${#units[@]} files (.clang-tidy lists the checks)."
    status=1
  else
    echo "clang-tidy: ${#units[@]} files of game/, launcher/ and tools/, nothing found."
  fi
fi
exit "$status"
