#!/usr/bin/env bash
# Runs two builds of the study module through the same hostsim over the
# examples, the benchmark's shape and seeded random scenarios, and compares
# what each run logged and wrote, byte for byte.
#
# Usage: scripts/compare_modules.sh MODULE_A MODULE_B HOSTSIM [WORK_DIR]
#   MODULE_A, MODULE_B  ExportQuenlor.so or ExportQuenlor.dll of the two builds
#   HOSTSIM             the hostsim program; a .exe runs under Wine (source
#                       scripts/wine_env.sh BUILD_DIR first)
#   WORK_DIR            where scenarios and runs go (default: a new temporary folder)
# EQ_COMPARE_SEED and EQ_COMPARE_COUNT choose the random scenarios (default 14, 300);
# EQ_JOBS runs at once (default: one per processor).
# Exits 0 when every run of A matches its run of B, 1 otherwise.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/jobs.sh"

module_a=$(realpath "$1")
module_b=$(realpath "$2")
hostsim=$(realpath "$3")
work=${4:-$(mktemp -d)}
mkdir -p "$work/scenarios"
work=$(realpath "$work")

python3 "$here/scenarios.py" "$work/scenarios" --seed "${EQ_COMPARE_SEED:-14}" \
  --count "${EQ_COMPARE_COUNT:-300}"
cp "$here"/../examples/*.json "$work/scenarios/"

runner=()
[[ $hostsim == *.exe ]] && runner=(wine)

# One run: the log (hostsim's own lines and every line the study logged) and
# the files the export left in its data folder.
run_one() {
  local module=$1 scenario=$2 out=$3
  mkdir -p "$out/data"
  "${runner[@]}" "$hostsim" --module "$module" --out "$out/data" "$scenario" \
    2>&1 | tr -d '\r' | grep -v '^hostsim: module ' >"$out/log" || true
}
export -f run_one
export hostsim
export runner_word=${runner[*]:-}

run_all() {
  local side=$1 module=$2
  find "$work/scenarios" -name '*.json' -printf '%f\n' | sort |
    xargs -P "$EQ_JOBS" -I{} bash -c \
      'runner=($runner_word); run_one "$0" "$1/scenarios/{}" "$1/$2/{}"' "$module" "$work" "$side"
}

rm -rf "$work/a" "$work/b"
run_all a "$module_a"
run_all b "$module_b"

scenarios=$(find "$work/scenarios" -name '*.json' | wc -l)
if diff -r "$work/a" "$work/b" >"$work/differences"; then
  echo "compare: $scenarios scenarios, logs and files identical ($work)"
  exit 0
fi
echo "compare: differences in $(grep -c '^diff\|^Only\|^Binary' "$work/differences" || true) places; see $work/differences"
exit 1
