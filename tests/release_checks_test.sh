#!/usr/bin/env bash
# The checks of what a release ships (scripts/release_checks.sh), each made to
# pass and to fail, on copies of the build's DLL and on small texts.
# Windows' own DLLs are those of the build's Wine prefix.
# Usage: release_checks_test.sh DLL VERSION_TEXT_HEADER VERSION BUILD_DIR WORK_DIR
set -uo pipefail
scripts=$(dirname "$0")/../scripts
. "$scripts/release_checks.sh"
. "$scripts/wine_env.sh" "$4"
dll=$1 text=$(sed -n 's/^#define EQ_PROJECT_VERSION "\(.*\)"$/\1/p' "$2") version=$3 work=$5
system=$WINEPREFIX/drive_c/windows/system32
failures=0

# Runs the check; EXPECTED is the start of its one line when it must fail, ""
# when it must pass.
expect() {
  local label=$1 expected=$2 out status=0
  shift 2
  out=$("$@" 2>&1) || status=$?
  if [ -z "$expected" ] && [ "$status" -eq 0 ] && [ -z "$out" ]; then return; fi
  if [ -n "$expected" ] && [ "$status" -ne 0 ] && [[ $out == "$expected"* ]]; then return; fi
  echo "$label: status $status, \"$out\"; expected ${expected:-a pass}"
  failures=$((failures + 1))
}

objcopy=i686-w64-mingw32-objcopy
rm -rf "$work"
mkdir -p "$work/no-system" "$work/docs"
cd "$work"
# Stripped with a link to its symbols file, as the release preset makes it.
split_copy() {
  $objcopy --only-keep-debug "$dll" "$1.debug"
  $objcopy --strip-all "$dll" "$1"
  $objcopy --add-gnu-debuglink="$1.debug" "$1"
}
split_copy shipped.dll
cp "$dll" unstripped.dll
$objcopy --strip-all "$dll" unlinked.dll
$objcopy --strip-all "$dll" empty.dll.debug
$objcopy --strip-all --add-gnu-debuglink=empty.dll.debug "$dll" empty.dll

expect "shipped" "" check_shipped shipped.dll "$system"
expect "not stripped" "== unstripped.dll still holds debug information" check_shipped unstripped.dll "$system"
expect "no link" "== unlinked.dll does not name its symbols file" check_shipped unlinked.dll "$system"
expect "empty symbols" "== empty.dll.debug holds no debug information" check_shipped empty.dll "$system"
expect "no such system DLL" "== shipped.dll needs " check_shipped shipped.dll no-system

expect "the build's version" "" check_version_resource "$dll" "$text" "$version"
expect "another text" "== the version resource of $dll lacks \"FileVersion\", \"9.9.9\"" \
  check_version_resource "$dll" 9.9.9 "$version"
expect "another number" "== the version resource of $dll lacks FILEVERSION 9, 9, 9, 0" \
  check_version_resource "$dll" "$text" 9.9.9

# (file, text, failure or "")
while IFS='|' read -r file content failure; do
  printf '%b' "$content" >"docs/$file"
  expect "$file: $content" "$failure" check_versions_named "$text" "$version" "docs/$file"
done <<EOF2
guide.html|Version $version, shown as $version.0; the DLL says $text.|
guide.html|Unzip ExportQuenlor-1.0.9-win32.zip.|== guide.html names the version 1.0.9, not $text
guide.html|<a href="https://example.org/1.0.9/">notes</a>|
CHANGELOG.txt|Changelog\\r\\n\\r\\n[Unreleased]\\r\\n\\r\\n[1.0.9] - 2026-01-02\\r\\n\\r\\n  - faster than 1.0.8\\r\\n|
CHANGELOG.txt|Changelog, see 1.0.8\\r\\n\\r\\n[Unreleased]\\r\\n|== CHANGELOG.txt names the version 1.0.8, not $text
EOF2

# (file, content, the entries under [Unreleased])
while IFS='|' read -r file content entries; do
  printf '%b' "$content" >"docs/$file"
  found=$(unreleased_entries "docs/$file" | tr '\n' ' ')
  if [ "$found" != "$entries" ]; then
    echo "unreleased_entries of $content: \"$found\", expected \"$entries\""
    failures=$((failures + 1))
  fi
done <<EOF2
CHANGELOG.md|# Changelog\\n\\n## [Unreleased]\\n\\n## [1.0.9] - 2026-01-02\\n\\n- a\\n|
CHANGELOG.md|# Changelog\\n\\n## [Unreleased]\\n\\n### Fixed\\n\\n- b\\n\\n## [1.0.9] - 2026-01-02\\n\\n- a\\n|### Fixed - b 
CHANGELOG.txt|Changelog\\r\\n\\r\\n[Unreleased]\\r\\n\\r\\nFixed\\r\\n\\r\\n  - b\\r\\n\\r\\n[1.0.9] - 2026-01-02\\r\\n|Fixed   - b 
EOF2

[ "$failures" -eq 0 ]
