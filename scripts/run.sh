#!/usr/bin/env bash
# Builds the program and runs it. Works on a fresh Debian 12 machine as root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native
cmake --preset native >/dev/null
cmake --build --preset native
if [ -x build/native/cli/xyzwsv-cli ]; then
  build/native/cli/xyzwsv-cli report 55.0609 84.1342 8.3757
else
  echo "Built the colorimetric core; the window and the command line come in later steps."
fi
