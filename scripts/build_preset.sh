#!/usr/bin/env bash
# Configures and builds a preset in build/PRESET (every target, or the ones
# named after --), its log in build/PRESET/build.log; on failure shows the
# log's end and exits 1.
# Usage: scripts/build_preset.sh PRESET [CMAKE_OPTION...] [-- TARGET...]
# (run from the source folder)
set -euo pipefail
. "$(dirname "$0")/jobs.sh"
preset=$1
shift
options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  options+=("$1")
  shift
done
targets=()
[ $# -gt 0 ] && targets=(--target "${@:2}")
log=build/$preset/build.log
lines_shown_of_a_failed_build=40

mkdir -p "build/$preset"
echo "== $preset: build (log: $log)"
if ! { cmake --preset "$preset" "${options[@]}" && cmake --build --preset "$preset" "${targets[@]}"; } \
  >"$log" 2>&1; then
  tail -n "$lines_shown_of_a_failed_build" "$log"
  echo "$preset: the build failed (log: $log)"
  exit 1
fi
