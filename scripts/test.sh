#!/usr/bin/env bash
# Builds everything and runs every test suite. Works on a fresh Debian 12 machine as root:
# it installs what it needs with apt first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

echo "== native build and unit tests"
cmake --preset native
cmake --build --preset native
ctest --preset native

# Further suites join as they exist: the Windows build (unit tests under Wine and the
# end-to-end tests of the real window), the Python package, the sanitizer build, and bounded
# fuzzing, the browser edition.
for suite in scripts/test-windows.sh scripts/test-python.sh scripts/test-sanitize.sh \
    scripts/test-fuzz.sh scripts/test-web.sh; do
  if [ -x "$suite" ]; then
    echo "== $suite"
    "$suite"
  fi
done
echo "== all test suites passed"
