#!/usr/bin/env bash
# Builds the coverage variant of the module's fuzz target (the coverage preset,
# build/coverage), fuzzes it for SECONDS in a fresh run folder, starting from
# the committed seeds of fuzz/corpus alone, replays the corpus it grew and
# prints, as its last line, the share of the lines of src/ that it reached:
#   line coverage: NN.N % of src/ (COVERED/TOTAL lines)
# TOTAL is every line of every src/ file compiled into the fuzz target, less
# the exclusions below. Exits 1 when an input crashes, hangs, leaks or fails a
# check of the target (the input is kept in the run folder), 2 on bad usage.
# Usage: scripts/coverage.sh SECONDS; EQ_JOBS processes (default: one per
# processor), the build too.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh

if [ $# -ne 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/coverage.sh SECONDS" >&2
  exit 2
fi
seconds=$1
build=$PWD/build/coverage
run=$build/coverage-run

# Left out of TOTAL, each for its reason.
exclusions=(
  # constexpr functions that only the compiler runs: they split and check the
  # log lines' patterns while the module is built.
  text/line_format.h:linePattern
  text/line_format.h:takes
  text/line_format.h:readConversion
  text/line_format.h:writesPoint
  # The table of hex digits of the rows' colours, built while compiling.
  notes_file/notes_file.cpp:HexPairs
)

cmake --preset coverage >/dev/null
cmake --build --preset coverage --target fuzz_study
rm -rf "$run"
mkdir -p "$run/corpus" "$run/seeds"
git archive HEAD fuzz/corpus | tar -x -C "$run/seeds" --strip-components=2
# Each fuzzing process writes its notes files into a scratch folder below this:
# in memory where the machine has it, so that the flush of every export does
# not wait for the disk (the fault layer fails flushes, not the disk).
scratch=$run/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch=$(mktemp -d /dev/shm/eq-coverage.XXXXXX); fi
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

echo "== fuzz fuzz_study: $seconds s, $EQ_JOBS processes, from $(ls "$run/seeds" | wc -l) seeds"
status=0
LLVM_PROFILE_FILE=/dev/null "$build/bin/fuzz_study" -fork="$EQ_JOBS" \
  -max_total_time="$seconds" -timeout=10 -max_len=4096 -dict="$PWD/fuzz/study.dict" \
  -artifact_prefix="$run/" "$run/corpus" "$run/seeds" 2>"$run/fuzz.log" || status=1
grep -E '^#[0-9]+: cov:' "$run/fuzz.log" | tail -1 || true
grep -E '^(==[0-9]+==)?ERROR|^SUMMARY|fuzz check failed|Test unit written|^CRASH' \
  "$run/fuzz.log" || true

echo "== replay of the corpus ($(ls "$run/corpus" | wc -l) inputs)"
LLVM_PROFILE_FILE="$run/replay.profraw" \
  "$build/bin/fuzz_study" -runs=0 "$run/corpus" "$run/seeds" 2>"$run/replay.log" || status=1
llvm-profdata-14 merge -sparse "$run/replay.profraw" -o "$run/replay.profdata"
if [ $status -ne 0 ]; then
  echo "== coverage: an input failed, see $run/fuzz.log and $run/replay.log"
fi
python3 fuzz/line_coverage.py "$build/bin/fuzz_study" "$run/replay.profdata" "$PWD/src" \
  "${exclusions[@]}" | tee "$run/coverage.txt"
exit $status
