# Sourced: the checks of what a release ships. Each check that fails prints
# one line "== ..." and returns 1.

# The lines under a changelog's [Unreleased] heading that say something, in
# CHANGELOG.md ("## [Unreleased]") and in its plain text ("[Unreleased]", CR LF).
unreleased_entries() {
  awk '{ sub(/\r$/, "") } /^(## )?\[[^]]*\]/ { inside = /^(## )?\[Unreleased\]$/; next } inside && NF' "$1"
}

# A program or DLL that ships is stripped, names its symbols file FILE.debug,
# which holds them, and needs only DLLs in SYSTEM_FOLDER (the runtime is linked in).
# Usage: check_shipped FILE SYSTEM_FOLDER
check_shipped() {
  local file=$1 system=$2 dump dll
  dump=$(i686-w64-mingw32-objdump -h -p "$file")
  if grep -q ' \.debug_' <<<"$dump"; then
    echo "== $file still holds debug information"
    return 1
  fi
  if ! grep -q ' \.gnu_debuglink' <<<"$dump"; then
    echo "== $file does not name its symbols file"
    return 1
  fi
  if ! grep -q ' \.debug_info' <<<"$(i686-w64-mingw32-objdump -h "$file.debug")"; then
    echo "== $file.debug holds no debug information"
    return 1
  fi
  for dll in $(sed -n 's/^\tDLL Name: //p' <<<"$dump"); do
    # No pipe: under pipefail, a grep -q that stops reading fails the listing with SIGPIPE.
    if [ -z "$(find "$system" -maxdepth 1 -iname "$dll" -print -quit)" ]; then
      echo "== $file needs $dll, which is no part of Windows"
      return 1
    fi
  done
}

# The texts of the file's version resource say TEXT, its four-part number is
# NUMBER (X.Y.Z) and a 0.
# Usage: check_version_resource FILE TEXT NUMBER
check_version_resource() {
  local file=$1 text=$2 number=$3 resource field
  resource=$(i686-w64-mingw32-windres -i "$file" -O rc)
  for field in "\"FileVersion\", \"$text\"" "\"ProductVersion\", \"$text\"" \
    "FILEVERSION ${number//./, }, 0" "PRODUCTVERSION ${number//./, }, 0"; do
    if ! grep -qF "$field" <<<"$resource"; then
      echo "== the version resource of $file lacks $field"
      return 1
    fi
  done
}

# No text names a version of the study but TEXT or NUMBER (and NUMBER.0), web
# addresses aside. Of a CHANGELOG.txt its part above [Unreleased] counts: the
# releases are its history, and a release's [Unreleased] is empty.
# Usage: check_versions_named TEXT NUMBER FILE...
check_versions_named() {
  local text=$1 number=$2 file named
  shift 2
  for file in "$@"; do
    named=$(if [ "${file##*/}" = CHANGELOG.txt ]; then awk '/^\[/ { exit } 1' "$file"; else cat "$file"; fi |
      sed -E 's#(https?://|data:)[^ "<>)]*##g' |
      grep -oE '\b[0-9]+\.[0-9]+\.[0-9]+(\.[0-9]+)?(-dev(\+[0-9a-f]+)?)?' | sort -u |
      grep -vxF -e "$number" -e "$number.0" -e "$text" || true)
    if [ -n "$named" ]; then
      echo "== ${file##*/} names the version $(head -1 <<<"$named"), not $text"
      return 1
    fi
  done
}
