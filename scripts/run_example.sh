#!/usr/bin/env bash
# The main job: builds ExportQuenlor.dll (it stays in <build>/bin, beside
# hostsim.exe, which loads it from there), and runs the bundled futures example
# through the simulated host under Wine, in out/, showing the study's log and
# the notes file it wrote; out/report.html shows the export as a page.
# dist/ is the release's alone: nothing here writes there.
# EQ_WINDOWS_BUILD_DIR chooses another build folder (default build/windows);
# EQ_JOBS the build's jobs (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
. scripts/jobs.sh

build_dir=${EQ_WINDOWS_BUILD_DIR:-build/windows}
example=examples/es-session-levels.json

echo "== building the DLL and the hostsim command in $build_dir"
cmake --preset windows -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target ExportQuenlor hostsim_cli

dll=$build_dir/bin/ExportQuenlor.dll
mkdir -p out
echo "== $dll is ready"

. scripts/wine_env.sh "$(cd "$build_dir" && pwd)"
ensure_wine_prefix

echo "== running $example with $dll in out/"
status=0
wine "$build_dir/bin/hostsim.exe" --module "$dll" --out out \
  --report out/report.html "$example" | tr -d '\r' | tee out/hostsim.log || status=$?

csv=$(sed -n 's/^summary: wrote \(.*\) ([0-9]* bytes).*/\1/p' out/hostsim.log)
if [ -n "$csv" ]; then
  echo "== out/$csv"
  cat "out/$csv"
fi
if [ -f out/report.html ]; then
  echo "== out/report.html: the levels on a price ladder, the rows and the log (open it in a browser)"
fi
exit $status
