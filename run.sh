#!/usr/bin/env bash
# Set up, build and start Kelpwar from its game folder.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
kelpwar_setup

# A new build folder is made for Ninja (as ./test.sh makes it); one configured before keeps its own.
generator=()
[ -f build/CMakeCache.txt ] || generator=(-GNinja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELPWAR_TESTS=OFF > /dev/null
cmake --build build -j"$(nproc)"

cd build/dist
if [ -x ./launcher ]; then
  exec ./launcher
fi
token=$(sed -n 's/^#define KELPWAR_LAUNCH_TOKEN "\(.*\)"$/\1/p' ../generated/launch_words.h)
exec ./kelpwar "$token" -SND -EF1 -EF2
