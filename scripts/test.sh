#!/usr/bin/env bash
# Builds both presets and runs every test: the DLL under Wine, then the
# 32-bit Linux build under AddressSanitizer and UBSan. Prints each preset's
# summary and its failures; the full logs go to build/<preset>/build.log and
# build/<preset>/test.log. The last line is "N passed, N failed" over both.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

lines_shown_of_a_failed_build=40
passed=0
failed=0

# Adds a report's last line, "NAME: N passed, N failed", to the totals.
add_counts() {
  local counts
  counts=$(tail -1 <<<"$1" | sed -n 's/^[^:]*: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p')
  passed=$((passed + ${counts% *}))
  failed=$((failed + ${counts#* }))
}

for preset in windows linux-i386; do
  logs=build/$preset
  mkdir -p "$logs"
  echo "== $preset: build (log: $logs/build.log)"
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j 6; } >"$logs/build.log" 2>&1; then
    tail -n "$lines_shown_of_a_failed_build" "$logs/build.log"
    echo "$preset: the build failed (log: $logs/build.log)"
    failed=$((failed + 1))
    continue
  fi
  if [ "$preset" = windows ]; then
    . scripts/wine_env.sh "$PWD/build/windows"
    ensure_wine_prefix
  fi
  echo "== $preset: tests (log: $logs/test.log)"
  ctest_status=0
  ctest --preset "$preset" -j 6 >"$logs/test.log" 2>&1 || ctest_status=$?
  report=$(python3 scripts/ctest_report.py "$preset" "$logs/test.log") || true
  printf '%s\n' "$report"
  failed_before=$failed
  add_counts "$report"
  if [ "$ctest_status" -ne 0 ] && [ "$failed" -eq "$failed_before" ]; then
    echo "$preset: ctest exited with $ctest_status (log: $logs/test.log)"
    failed=$((failed + 1))
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
