#!/usr/bin/env bash
# Instructions per level of one export, and per row of its limit, counted by
# callgrind: repeatable where wall times on a shared machine are not.
# Usage: bench/callgrind.sh [BUILD_DIR] [LEVELS] [--cheap-prices]
#   BUILD_DIR  a build of the bench preset (default build/bench)
#   LEVELS     default 10000
#   --cheap-prices  the host formats prices with the benchmark's cheap formatter
# The callgrind files stay in BUILD_DIR/callgrind for callgrind_annotate.
set -euo pipefail

build=${1:-build/bench}
levels=${2:-10000}
prices=${3:-}
program="$build/bin/eq_bench"
out="$build/callgrind"
mkdir -p "$out"

# Instructions inside the named function and everything it calls.
count() {
  local function=$1
  valgrind --tool=callgrind --callgrind-out-file="$out/$function.out" \
    --toggle-collect="*$function*" \
    "$program" --callgrind "$levels" --dir "$out/files" $prices >/dev/null 2>"$out/$function.log"
  awk '$1 == "summary:" || $1 == "totals:" { print $2; exit }' "$out/$function.out"
}

export_ir=$(count measuredExport)
# The host's operations, each with all it calls: the export minus them is the module's own work.
host_ir=$(callgrind_annotate --inclusive=yes "$out/measuredExport.out" 2>/dev/null |
  awk '/hostsim::HostOperations::(formatPrice|findChartDrawing|logMessage|fetchStudySubgraph)\(/ {
         gsub(",", "", $1); sum += $1 } END { print sum + 0 }')
limit_ir=$(count measuredLimit)
rm -rf "$out/files"

awk -v n="$levels" -v e="$export_ir" -v h="$host_ir" -v l="$limit_ir" 'BEGIN {
  printf "levels %d\n", n
  printf "export: %d instructions, %.0f per level\n", e, e / n
  printf "module: %d instructions, %.0f per level (the export minus the host'"'"'s formatPrice, findChartDrawing, logMessage, fetchStudySubgraph: %.0f per level)\n", e - h, (e - h) / n, h / n
  printf "limit:  %d instructions, %.0f per row (user space only: the kernel'"'"'s write is not counted)\n", l, l / n
}'
echo "profiles: callgrind_annotate --inclusive=yes $out/measuredExport.out"
