#!/usr/bin/env bash
# Builds both presets and runs every test: the DLL under Wine, then the
# 32-bit Linux build under AddressSanitizer and UBSan. Prints each preset's
# summary and its failures; the full logs go to build/<preset>/build.log and
# build/<preset>/test.log, the results to build/<preset>/tests.xml (JUnit).
# The last line is "N passed, N failed" over both. EQ_JOBS jobs at once
# (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
. scripts/counts.sh

passed=0
failed=0
for preset in windows linux-i386; do
  under_wine=()
  [ "$preset" = windows ] && under_wine=(--wine)
  if ! bash scripts/build_preset.sh "$preset"; then
    failed=$((failed + 1))
    continue
  fi
  status=0
  bash scripts/test_preset.sh "$preset" "${under_wine[@]}" | tee "build/$preset/report.txt" || status=$?
  failed_before=$failed
  add_counts "build/$preset/report.txt"
  if [ "$status" -ne 0 ] && [ "$failed" -eq "$failed_before" ]; then
    echo "$preset: the test run stopped with status $status"
    failed=$((failed + 1))
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
