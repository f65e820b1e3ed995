#!/usr/bin/env bash
# Builds the release (preset release), runs the Windows tests against its DLL
# under Wine, and writes into dist/:
#   ExportQuenlor-<version>-win32.zip  the DLL, user-guide.html, CHANGELOG.md
#   ExportQuenlor.dll, ExportQuenlor.dll.debug (its symbols, for crash reports)
#   SHA256SUMS                          of the zip and the DLL (sha256sum -c)
# The bytes depend only on the commit: times come from it (SOURCE_DATE_EPOCH),
# and the DLL is built a second time, from a clone of the commit in another
# folder, and must come out the same.
# EQ_RELEASE_BUILD_DIR chooses the build folder (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

version=$(sed -n 's/^project(ExportQuenlor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
build=${EQ_RELEASE_BUILD_DIR:-build/release}
zip_name=ExportQuenlor-$version-win32.zip

echo "== release $version, commit time $SOURCE_DATE_EPOCH, in $build"
cmake --preset release -B "$build" >/dev/null
cmake --build "$build"

. scripts/wine_env.sh "$(cd "$build" && pwd)"
ensure_wine_prefix
echo "== Windows tests against the release DLL"
ctest --test-dir "$build" --output-on-failure -j 8 --timeout 600 --repeat until-pass:2

# A clone of the commit in another folder: other source and build paths, so a
# path that leaks into the binaries shows as a difference.
echo "== building the DLL again from a clone of the commit in another folder"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git clone -q "$PWD" "$scratch/source"
(cd "$scratch/source" && cmake --preset release >/dev/null &&
  cmake --build build/release --target ExportQuenlor >/dev/null)
for f in ExportQuenlor.dll ExportQuenlor.dll.debug; do
  if ! cmp -s "$build/bin/$f" "$scratch/source/build/release/bin/$f"; then
    echo "== $f differs between this build and the clone's: the build is not reproducible"
    echo "   (uncommitted changes are not in the clone)"
    exit 1
  fi
done

stage="$scratch/stage"
mkdir "$stage"
cp "$build/bin/ExportQuenlor.dll" "$stage/"
cp CHANGELOG.md "$stage/"
{
  printf '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
  printf '<title>Export Quenlor %s: user'"'"'s guide</title>\n' "$version"
  printf '<style>body{font-family:sans-serif;max-width:50em;margin:2em auto;padding:0 1em;line-height:1.45}'
  printf 'table{border-collapse:collapse}td,th{border:1px solid #bbb;padding:.3em .5em;vertical-align:top}'
  printf 'code,pre{background:#f3f3f3}pre{padding:.6em;overflow-x:auto}</style>\n</head>\n<body>\n'
  cmark-gfm --to html -e table docs/user-guide.md
  printf '</body>\n</html>\n'
} >"$stage/user-guide.html"
# One self-contained page: the guide's pictures go inside it.
# (Shell built-ins only: a picture is longer than one command argument may be.)
page=$(<"$stage/user-guide.html")
for png in $(grep -o 'src="[^"/]*\.png"' <<<"$page" | sed 's/^src="//; s/"$//' | sort -u); do
  data=$(base64 -w0 "docs/$png")
  page=${page//src=\"$png\"/src=\"data:image/png;base64,$data\"}
done
printf '%s\n' "$page" >"$stage/user-guide.html"
# The guide's inputs and messages are tables: a page without them is no guide.
if ! grep -q '<table>' "$stage/user-guide.html"; then
  echo "== user-guide.html has no tables: the Markdown was not rendered with its tables"
  exit 1
fi
files=(ExportQuenlor.dll user-guide.html CHANGELOG.md)
if [ -f LICENSE ]; then
  cp LICENSE "$stage/"
  files+=(LICENSE)
fi
chmod 644 "${files[@]/#/$stage/}"
touch -d "@$SOURCE_DATE_EPOCH" "${files[@]/#/$stage/}"

mkdir -p dist
rm -f "dist/$zip_name"
# Fixed order, times and attributes; zip stores local times, so UTC.
(cd "$stage" && TZ=UTC zip -X -q "$OLDPWD/dist/$zip_name" "${files[@]}")
cp "$build/bin/ExportQuenlor.dll" "$build/bin/ExportQuenlor.dll.debug" dist/
(cd dist && sha256sum "$zip_name" ExportQuenlor.dll >SHA256SUMS && sha256sum -c SHA256SUMS)

echo "== dist/$zip_name ($(stat -c %s "dist/$zip_name") bytes), DLL $(stat -c %s dist/ExportQuenlor.dll) bytes"
cat dist/SHA256SUMS
