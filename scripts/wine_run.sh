#!/usr/bin/env bash
# Runs a Windows program of a build under Wine, in the build's environment
# (scripts/wine_env.sh): CMake's tests run theirs through this.
# Usage: scripts/wine_run.sh BUILD_DIR PROGRAM [ARGUMENT...]
set -euo pipefail
. "$(dirname "$0")/wine_env.sh" "$1"
shift
exec wine "$@"
