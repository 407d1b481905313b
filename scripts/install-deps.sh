#!/usr/bin/env bash
# Installs, with apt, what the build and the tests need on a fresh Debian 12 machine (as root).
# Usage: scripts/install-deps.sh [native] [windows] [tools] [python] [web]
#        (no argument: everything)
set -euo pipefail

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(native windows tools python web)

packages=()
for group in "${groups[@]}"; do
  case "$group" in
    native)
      packages+=(build-essential cmake ninja-build pkg-config git
                 libmimalloc-dev libgtest-dev libgmock-dev libbenchmark-dev libxml2-dev
                 libcairo2-dev man-db groff dpkg-dev gzip lintian time
                 libgdal-dev) ;;  # GDAL: xyzwsv-cli scene (Linux only)
    windows)
      packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
                 wine wine64 xvfb xauth x11-utils xdotool imagemagick dpkg-dev python3
                 fonts-wine fonts-dejavu-core locales) ;;
    tools)
      packages+=(clang libclang-rt-14-dev llvm clang-format librsvg2-bin libxml2-utils) ;;
    web)
      packages+=(emscripten node-acorn nodejs chromium fonts-dejavu-core)
      # A Node.js from elsewhere brings its own npm, which Debian's package would conflict with.
      command -v npm >/dev/null || packages+=(npm) ;;
    python)
      # The Python package builds with Debian's own interpreter and modules, offline. pandas,
      # xarray, dask and distributed are optional for the package and needed by its tests.
      packages+=(python3-venv python3-pip python3-setuptools python3-wheel python3-numpy
                 python3-pybind11 pybind11-dev python3-pytest
                 python3-pandas python3-xarray python3-dask python3-distributed
                 python3-rasterio python3-rioxarray python3-netcdf4 python3-gdal
                 python3-matplotlib) ;;
    *) echo "unknown group: $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
