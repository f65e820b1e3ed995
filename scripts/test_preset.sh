#!/usr/bin/env bash
# Runs the tests of a built preset and reports them (scripts/ctest_report.py):
# the JUnit results and the console in build/PRESET/tests.xml and test.log.
# --wine: the build's programs run under Wine, whose crash at exit after a
# test passed is run once more.
# Usage: scripts/test_preset.sh PRESET [--wine] (run from the source folder)
set -euo pipefail
here=$(dirname "$0")
. "$here/jobs.sh"
preset=$1
retry=()
if [ "${2:-}" = --wine ]; then
  . "$here/wine_env.sh" "$PWD/build/$preset"
  ensure_wine_prefix
  retry=(--retry-wine-exit-crashes)
fi
echo "== $preset: tests (log: build/$preset/test.log)"
python3 "$here/ctest_report.py" "$preset" "build/$preset" "${retry[@]}" -- ctest --preset "$preset"
