# Sourced: adds the test counts of a log, its lines "NAME: N passed, N failed"
# (scripts/ctest_report.py), to the totals $passed and $failed.
add_counts() {
  local p f
  while read -r p f; do
    passed=$((passed + p))
    failed=$((failed + f))
  done < <(sed -n 's/^[a-z0-9-]*: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$1")
}
