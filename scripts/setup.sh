#!/usr/bin/env bash
# Installs everything both builds and their tests need on a Debian 12 machine.
# Idempotent: packages already present are skipped.
set -euo pipefail

packages=(
  cmake ninja-build git
  g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686
  g++-multilib
  googletest
  nlohmann-json3-dev libcli11-dev
  chromium
  clang libclang-rt-14-dev llvm-14
  valgrind
  cmark-gfm zip
  python3
  wine wine32:i386
  locales  # localedef and the ja_JP sources: the code-page-932 tests under Wine
)

if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=sudo
else
  sudo_cmd=
fi

is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture"
  $sudo_cmd dpkg --add-architecture i386
fi

missing=()
for p in "${packages[@]}"; do
  is_installed "$p" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -q
$sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "setup: done"
