#!/usr/bin/env bash
# Makes the release of the commit checked out; with --check (CI) runs every
# check of a release on a development build of it instead, and refuses nothing.
#
# A release is what its number says: before it installs or builds anything,
# the script refuses, with one line and status 1, a changelog that lists a
# change under [Unreleased] and a working tree that `git status --porcelain`
# finds changed. It builds the release preset from two clones of the commit in
# two folders (build/release-clones/), runs the Windows tests of the first
# under Wine, and checks that the two builds give the same bytes, that each
# program ships stripped, names its symbols file and imports only Windows' own
# DLLs, that both programs' version resources say the version, and what the
# zip's texts say. Afterwards dist/ (--check: build/release-check/) holds
# exactly three files:
#   ExportQuenlor-<version>-win32.zip        ExportQuenlor.dll, ExportQuenlorView.exe,
#                                            user-guide.html, CHANGELOG.txt, LICENSE.txt
#   ExportQuenlor-<version>-win32-debug.zip  their symbols, for crash reports:
#                                            ExportQuenlor.dll.debug, ExportQuenlorView.exe.debug
#   SHA256SUMS                               of the two zips (sha256sum -c SHA256SUMS)
# A --check build names its files by its development version. Times come from
# the commit (SOURCE_DATE_EPOCH), so the zips depend only on the commit.
set -euo pipefail
cd "$(dirname "$0")/.."

case "$*" in
  "") check=false ;;
  --check) check=true ;;
  *) echo "usage: scripts/release.sh [--check]" >&2; exit 2 ;;
esac

. scripts/release_checks.sh

refuse_what_is_no_release() {
  local changes
  if [ -n "$(unreleased_entries CHANGELOG.md)" ]; then
    echo "release: CHANGELOG.md lists changes under [Unreleased]; give them the version's section first"
    exit 1
  fi
  if ! changes=$(git status --porcelain 2>&1); then
    echo "release: git status failed, so this is no checkout of a commit: ${changes%%$'\n'*}"
    exit 1
  fi
  if [ -n "$changes" ]; then
    echo "release: the working tree differs from the commit (git status --porcelain: $(wc -l <<<"$changes") entries); commit or remove them first"
    exit 1
  fi
}
$check || refuse_what_is_no_release

bash scripts/setup.sh
. scripts/jobs.sh

started=$SECONDS
version=$(sed -n 's/^project(ExportQuenlor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
commit=$(git rev-parse HEAD)
if $check; then
  IFS=. read -r major minor patch <<<"$version"
  said=$major.$minor.$((patch + 1))-dev+${commit:0:7}
  release_build=OFF
  out=build/release-check
else
  said=$version
  release_build=ON
  out=dist
fi
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
package=ExportQuenlor-$said-win32.zip
symbols=ExportQuenlor-$said-win32-debug.zip
shipped=(ExportQuenlor.dll ExportQuenlorView.exe)
documents=(user-guide.html CHANGELOG.txt LICENSE.txt)

# The two clones, in folders of other names and depths: a path that leaks into
# the binaries shows as a difference.
clones=$PWD/build/release-clones
first=$clones/a/ExportQuenlor
second=$clones/second/source/ExportQuenlor-copy
rm -rf "$clones"
for clone in "$first" "$second"; do
  git clone -q "$PWD" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
done
if $check && [ -n "$(git status --porcelain)" ]; then
  echo "== the working tree's changes to the commit are not in this check"
fi

echo "== $($check && echo check of a release || echo release) $said of ${commit:0:7}, commit time $SOURCE_DATE_EPOCH, in $first"
(cd "$first" && bash scripts/build_preset.sh release -DEQ_RELEASE=$release_build &&
  bash scripts/test_preset.sh release --wine)
(cd "$second" && bash scripts/build_preset.sh release -DEQ_RELEASE=$release_build -- \
  ExportQuenlor ExportQuenlorView)
bin=$first/build/release/bin
. scripts/wine_env.sh "$first/build/release"

for f in "${shipped[@]}"; do
  check_shipped "$bin/$f" "$WINEPREFIX/drive_c/windows/system32"
  check_version_resource "$bin/$f" "$said" "$version"
  for part in "$f" "$f.debug"; do
    if ! cmp -s "$bin/$part" "$second/build/release/bin/$part"; then
      echo "== $part differs between the builds of the two clones: the build is not reproducible"
      exit 1
    fi
  done
done

stage=$clones/stage
mkdir "$stage"
for f in "${shipped[@]}"; do
  cp "$bin/$f" "$bin/$f.debug" "$stage/"
done
python3 scripts/release_documents.py guide "$version" "$first/docs/user-guide.md" "$stage/user-guide.html"
python3 scripts/release_documents.py changelog-text "$version" "$first/CHANGELOG.md" "$stage/CHANGELOG.txt"
sed 's/$/\r/' "$first/LICENSE" >"$stage/LICENSE.txt"

check_versions_named "$said" "$version" "${documents[@]/#/$stage/}"
if [ -n "$(unreleased_entries "$stage/CHANGELOG.txt")" ]; then
  if ! $check; then
    echo "== CHANGELOG.txt lists changes under [Unreleased]"
    exit 1
  fi
  echo "== CHANGELOG.txt lists changes under [Unreleased], which a release refuses"
fi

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

rm -rf "$out"
mkdir -p "$out"
mv "$stage/$package" "$stage/$symbols" "$out/"
(cd "$out" && sha256sum "$package" "$symbols" >SHA256SUMS)
# The checks as a trader makes them: in a folder with the three files, and in
# one with the zip alone beside the sums.
for download in all one; do
  mkdir "$stage/$download"
  cp "$out/SHA256SUMS" "$out/$package" "$stage/$download/"
done
cp "$out/$symbols" "$stage/all/"
(cd "$stage/all" && sha256sum --quiet -c SHA256SUMS)
(cd "$stage/one" && sha256sum --quiet --ignore-missing -c SHA256SUMS)

echo "== $out/ after $((SECONDS - started)) s:"
(cd "$out" && ls -l --time-style=+ | sed 1d)
cat "$out/SHA256SUMS"
