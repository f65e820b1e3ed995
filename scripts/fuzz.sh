#!/usr/bin/env bash
# Builds the fuzz target (fuzz preset) and fuzzes it for a bounded time, from
# the seed corpus in fuzz/corpus, and reports the line coverage of src/ that
# the grown corpus reaches (whole table: <build>/fuzz-run/coverage.txt).
# Fails when an input crashes, hangs (-timeout per input), leaks, or breaks one
# of the target's checks; the input is kept in the run folder (crash-*, ...).
# Usage: scripts/fuzz.sh [seconds] [build folder]; EQ_FUZZ_JOBS processes (4).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=$(realpath -m "${2:-build/fuzz}")
jobs=${EQ_FUZZ_JOBS:-4}
run="$build/fuzz-run"

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz_study
mkdir -p "$run/corpus" "$run/tmp"
# Each fuzzing process writes its notes files into a scratch folder below this.
export TMPDIR="$run/tmp"

echo "== fuzz: $seconds s, $jobs processes"
status=0
LLVM_PROFILE_FILE="$run/fuzz-%p.profraw" "$build/bin/fuzz_study" -fork="$jobs" \
  -max_total_time="$seconds" -timeout=10 -max_len=4096 -artifact_prefix="$run/" \
  "$run/corpus" "$PWD/fuzz/corpus" 2>"$run/fuzz.log" || status=$?
grep -E '^#[0-9]+: cov:' "$run/fuzz.log" | tail -1 || true
grep -E '^(==[0-9]+==)?ERROR|^SUMMARY|fuzz check failed|Test unit written|^CRASH|^INFO: exiting' \
  "$run/fuzz.log" || true

# Lines of src/ that the whole corpus reaches, replayed once.
echo "== coverage of src/ by the corpus"
rm -f "$run"/*.profraw
LLVM_PROFILE_FILE="$run/replay.profraw" \
  "$build/bin/fuzz_study" -runs=0 "$run/corpus" "$PWD/fuzz/corpus" 2>"$run/replay.log" || status=1
llvm-profdata-14 merge -sparse "$run/replay.profraw" -o "$run/replay.profdata"
llvm-cov-14 report "$build/bin/fuzz_study" -instr-profile="$run/replay.profdata" "$PWD/src" |
  tee "$run/coverage.txt" | tail -1

if [ $status -ne 0 ]; then
  echo "== fuzz: failed, see $run/fuzz.log"
fi
exit $status
