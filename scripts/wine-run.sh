#!/usr/bin/env bash
# Runs one Windows program of the cross build under Wine; CTest's emulator for the `windows`
# preset. Usage: scripts/wine-run.sh PREFIX-DIR PROGRAM.exe [ARG...]
# The prefix is created on first use and shared by all tests of one build directory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine-env.sh
. "$here/wine-env.sh"
prefix=$1
shift
wine_env_prefix "$prefix"
exec "$(wine_env_binary)" "$@"
