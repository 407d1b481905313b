#!/usr/bin/env bash
# Builds the browser edition: the engine in WebAssembly with Debian's emscripten (web
# preset), then build/web/index.html, one self-contained page. Installs what it needs first.
# Usage: scripts/build-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh native web

# emscripten's optimiser loads acorn from Debian's node-acorn.
export NODE_PATH=/usr/share/nodejs
cmake --preset web
cmake --build --preset web -j2
node web/build_page.js build/wasm/web/xyzwsv-engine.js build/web/index.html
