#!/usr/bin/env bash
# Makes the release. Afterwards dist/ holds exactly three files:
#   ExportQuenlor-<version>-win32.zip        ExportQuenlor.dll, ExportQuenlorView.exe,
#                                            user-guide.html, CHANGELOG.md, LICENSE
#   ExportQuenlor-<version>-win32-debug.zip  their symbols, for crash reports:
#                                            ExportQuenlor.dll.debug, ExportQuenlorView.exe.debug
#   SHA256SUMS                               of the two zips (sha256sum -c SHA256SUMS)
# Builds the release preset, runs the Windows tests against it under Wine, and
# builds the DLL and the viewer again from a clone of the commit in another
# folder: the bytes must be the same. Times come from the commit
# (SOURCE_DATE_EPOCH), so the zips depend only on the commit.
# EQ_RELEASE_BUILD_DIR chooses the build folder (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

started=$SECONDS
version=$(sed -n 's/^project(ExportQuenlor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
build=${EQ_RELEASE_BUILD_DIR:-build/release}
package=ExportQuenlor-$version-win32.zip
symbols=ExportQuenlor-$version-win32-debug.zip
shipped=(ExportQuenlor.dll ExportQuenlorView.exe)
documents=(user-guide.html CHANGELOG.md LICENSE)

echo "== release $version, commit time $SOURCE_DATE_EPOCH, in $build"
python3 scripts/release_documents.py changelog "$version" CHANGELOG.md

mkdir -p "$build"
echo "== build (log: $build/build.log)"
if ! { cmake --preset release -B "$build" && cmake --build "$build" -j 6; } >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log"
  echo "== the build failed (log: $build/build.log)"
  exit 1
fi

. scripts/wine_env.sh "$(cd "$build" && pwd)"
ensure_wine_prefix
echo "== Windows tests against the release build (log: $build/test.log)"
ctest --test-dir "$build" --output-on-failure -j 6 --timeout 600 --repeat until-pass:2 \
  >"$build/test.log" 2>&1 || true
python3 scripts/ctest_report.py release "$build/test.log"

# What ships is stripped, names its symbols file, and needs only DLLs that
# Windows itself has (the runtime is linked in).
check_shipped() {
  local file=$1 dump dll
  if [ ! -f "$file" ]; then
    echo "== $file was not built"
    return 1
  fi
  dump=$(i686-w64-mingw32-objdump -h -p "$file")
  if grep -q ' \.debug_' <<<"$dump"; then
    echo "== $file still holds debug information"
    return 1
  fi
  if ! grep -q ' \.gnu_debuglink' <<<"$dump"; then
    echo "== $file does not name its symbols file"
    return 1
  fi
  for dll in $(sed -n 's/^\tDLL Name: //p' <<<"$dump"); do
    if ! ls "$WINEPREFIX/drive_c/windows/system32" | grep -qix "$dll"; then
      echo "== $file needs $dll, which is no part of Windows"
      return 1
    fi
  done
}
for f in "${shipped[@]}"; do
  check_shipped "$build/bin/$f"
done

# A clone of the commit in another folder: other source and build paths, so a
# path that leaks into the binaries shows as a difference.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo "== building again from a clone of the commit in another folder (log: $build/clone-build.log)"
git clone -q "$PWD" "$scratch/source"
(cd "$scratch/source" && cmake --preset release &&
  cmake --build build/release -j 6 --target ExportQuenlor ExportQuenlorView) >"$build/clone-build.log" 2>&1
for f in "${shipped[@]}"; do
  for part in "$f" "$f.debug"; do
    if ! cmp -s "$build/bin/$part" "$scratch/source/build/release/bin/$part"; then
      echo "== $part differs between this build and the clone's: the build is not reproducible"
      echo "   (uncommitted changes are not in the clone)"
      exit 1
    fi
  done
done

stage=$scratch/stage
mkdir "$stage"
for f in "${shipped[@]}"; do
  cp "$build/bin/$f" "$build/bin/$f.debug" "$stage/"
done
cp CHANGELOG.md LICENSE "$stage/"
python3 scripts/release_documents.py guide "$version" docs/user-guide.md "$stage/user-guide.html"

# Fixed order, times and attributes; zip stores local times, so UTC.
zip_reproducibly() {
  local zip=$1
  shift
  chmod 644 "${@/#/$stage/}"
  touch -d "@$SOURCE_DATE_EPOCH" "${@/#/$stage/}"
  (cd "$stage" && TZ=UTC zip -X -q "$zip" "$@")
}
zip_reproducibly "$stage/$package" "${shipped[@]}" "${documents[@]}"
zip_reproducibly "$stage/$symbols" "${shipped[@]/%/.debug}"

rm -rf dist
mkdir dist
mv "$stage/$package" "$stage/$symbols" dist/
(cd dist && sha256sum "$package" "$symbols" >SHA256SUMS)
# The check as a trader makes it: in a folder with these three files alone.
check=$scratch/download
mkdir "$check"
cp dist/* "$check/"
(cd "$check" && sha256sum --quiet -c SHA256SUMS)

echo "== dist/ after $((SECONDS - started)) s:"
(cd dist && ls -l --time-style=+ | sed 1d)
cat dist/SHA256SUMS
