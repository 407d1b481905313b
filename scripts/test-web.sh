#!/usr/bin/env bash
# The browser edition's tests: the WebAssembly digits against the native ones, then the page
# in Debian's headless Chromium against xyzwsv-cli. Builds what it needs first; the page's
# screenshots are left in build/web/.
# Usage: scripts/test-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-web.sh

echo "== native build of the command line and the differential table"
cmake --preset native
cmake --build --preset native -j2 --target xyzwsv-cli number_text_table

echo "== WebAssembly digits against the native ones"
node web/differential_test.js build/native/tests/web/number_text_table \
  build/wasm/web/number_text_table.js

echo "== the uncertainty in WebAssembly against the command line, same seed, same digits"
node web/uncertainty_test.js build/wasm/web/xyzwsv-engine.js build/native/cli/xyzwsv-cli

echo "== the page in headless Chromium"
# puppeteer-core drives Debian's chromium and never downloads a browser of its own.
export PUPPETEER_SKIP_DOWNLOAD=1
(cd web && npm ci --no-audit --no-fund --loglevel=error)
node web/browser_test.js build/web/index.html build/native/cli/xyzwsv-cli
