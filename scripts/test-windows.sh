#!/usr/bin/env bash
# The Windows cross build and its tests: mimalloc for mingw-w64 (cached), the `windows`
# preset configured and built, and `ctest --preset windows`, which runs the unit tests as
# Windows programs under Wine; then the release zip (build/windows/xyzwsv-<version>-win64.zip).
# Works on a fresh Debian 12 machine as root.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh native windows
scripts/build-mimalloc-mingw.sh
cmake --preset windows
cmake --build --preset windows -j2
ctest --preset windows
cpack --preset windows
