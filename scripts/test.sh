#!/usr/bin/env bash
# Builds both presets and runs every test: the DLL under Wine, then the
# 32-bit Linux build under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

status=0
for preset in windows linux-i386; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  if [ "$preset" = windows ]; then
    . scripts/wine_env.sh "$PWD/build/windows"
    ensure_wine_prefix
  fi
  echo "== $preset: tests"
  ctest --preset "$preset" || status=1
done

if [ $status -ne 0 ]; then
  echo "== some tests failed"
fi
exit $status
