#!/usr/bin/env bash
# Cross-compiles mimalloc from Debian's source package with mingw-w64 as a static library and
# installs it, with its CMake package files, into .cache/mimalloc-mingw (the prefix that the
# `windows` preset searches). Cached: does nothing when that prefix already holds the package.
# Needs root the first time (it adds a deb-src entry and runs apt-get update).
# Usage: scripts/build-mimalloc-mingw.sh [--force]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
prefix=$root/.cache/mimalloc-mingw
work=$root/.cache/mimalloc-src

if [ "${1:-}" != "--force" ] && [ -f "$prefix/.complete" ]; then
  exit 0
fi

# Debian's source packages: a deb-src entry beside the binary one, for bookworm's main.
sources=/etc/apt/sources.list.d/xyzwsv-deb-src.sources
if ! apt-get source --print-uris mimalloc >/dev/null 2>&1; then
  cat >"$sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt-get update -qq
fi

rm -rf "$work"
mkdir -p "$work"
(cd "$work" && apt-get source -qq --download-only mimalloc >/dev/null &&
  dpkg-source -x --no-check "$(ls ./*.dsc | head -n1)" src >/dev/null)

# MI_OVERRIDE stays off: new/delete are routed by the program's own translation unit
# (mimalloc-new-delete.h); malloc itself is left to the C runtime.
build=$work/build
cmake -S "$work/src" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DMI_BUILD_SHARED=OFF -DMI_BUILD_STATIC=ON -DMI_BUILD_OBJECT=OFF -DMI_BUILD_TESTS=OFF \
  -DMI_OVERRIDE=OFF -DMI_INSTALL_TOPLEVEL=ON >/dev/null
cmake --build "$build" -j2 >/dev/null
rm -rf "$prefix"
cmake --install "$build" >/dev/null
touch "$prefix/.complete"
rm -rf "$work"
echo "mimalloc for mingw-w64 installed in $prefix"
