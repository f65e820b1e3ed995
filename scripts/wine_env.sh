# Sourced: the environment under which the Windows programs of a build run,
# for the scripts and, through scripts/wine_run.sh, for CMake's tests.
# Usage: . scripts/wine_env.sh BUILD_DIR
export WINEDEBUG=-all
export WINEARCH=win32
export WINEPREFIX="$1/wineprefix"
export WINEDLLOVERRIDES="mscoree,mshtml="

# Wine makes its prefix on first use, which takes a while: do it once, up front.
ensure_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine: creating the prefix in $WINEPREFIX"
    wineboot --init >/dev/null 2>&1
    wineserver -w
  fi
}
