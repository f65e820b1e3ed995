#!/usr/bin/env bash
# Builds the fuzz target (fuzz preset) and fuzzes it for a bounded time, from
# the seed corpus in fuzz/corpus, and reports the line coverage of src/ that
# the grown corpus reaches (whole table: <build>/fuzz-run/coverage.txt).
# Fails when an input crashes, hangs (-timeout per input), leaks, or breaks one
# of the target's checks; the input is kept in the run folder (crash-*, ...).
# Usage: scripts/fuzz.sh [seconds] [build folder] [target]; EQ_JOBS processes
# (default: one per processor), the build too.
# Targets: fuzz_study (the module over the fault layer, the default, with the
# name rule's words as a dictionary), fuzz_scenario (the scenario reader of
# hostsim, seeded also with examples/, coverage of hostsim/) and
# fuzz_notes_page (the notes reader and the page, seeded with the test's notes
# files, coverage of notes_reader/, notes_page/ and viewer/).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh

seconds=${1:-60}
build=$(realpath -m "${2:-build/fuzz}")
target=${3:-fuzz_study}
case $target in
  fuzz_study)
    run="$build/fuzz-run" seeds=("$PWD/fuzz/corpus") covered=("$PWD/src") max_len=4096
    dict=(-dict="$PWD/fuzz/study.dict") ;;
  fuzz_scenario)
    run="$build/fuzz-scenario-run" seeds=("$PWD/fuzz/scenario_corpus" "$PWD/examples")
    covered=("$PWD/hostsim") max_len=16384 dict=() ;;
  fuzz_notes_page)
    run="$build/fuzz-notes-run" seeds=("$PWD/tests/notes_files" "$PWD/tests/golden")
    covered=("$PWD/notes_reader" "$PWD/notes_page" "$PWD/viewer") max_len=16384 dict=() ;;
  *) echo "fuzz: unknown target $target" >&2; exit 2 ;;
esac

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target "$target"
mkdir -p "$run/corpus" "$run/tmp"
# Each fuzzing process writes its notes files into a scratch folder below this.
export TMPDIR="$run/tmp"

echo "== fuzz $target: $seconds s, $EQ_JOBS processes"
status=0
LLVM_PROFILE_FILE="$run/fuzz-%p.profraw" "$build/bin/$target" -fork="$EQ_JOBS" \
  -max_total_time="$seconds" -timeout=10 -max_len="$max_len" "${dict[@]}" -artifact_prefix="$run/" \
  "$run/corpus" "${seeds[@]}" 2>"$run/fuzz.log" || status=$?
grep -E '^#[0-9]+: cov:' "$run/fuzz.log" | tail -1 || true
grep -E '^(==[0-9]+==)?ERROR|^SUMMARY|fuzz check failed|Test unit written|^CRASH|^INFO: exiting' \
  "$run/fuzz.log" || true

# Lines that the whole corpus reaches, replayed once.
echo "== coverage of ${covered[*]#$PWD/} by the corpus"
rm -f "$run"/*.profraw
LLVM_PROFILE_FILE="$run/replay.profraw" \
  "$build/bin/$target" -runs=0 "$run/corpus" "${seeds[@]}" 2>"$run/replay.log" || status=1
llvm-profdata-14 merge -sparse "$run/replay.profraw" -o "$run/replay.profdata"
llvm-cov-14 report "$build/bin/$target" -instr-profile="$run/replay.profdata" "${covered[@]}" |
  tee "$run/coverage.txt" | tail -1

if [ $status -ne 0 ]; then
  echo "== fuzz: failed, see $run/fuzz.log"
fi
exit $status
