#!/usr/bin/env bash
# The Python package: installs it offline into a fresh virtual environment on Debian's own
# interpreter (build/python-venv) exactly as the README says, then runs its pytest suite,
# which compares it with the native xyzwsv-cli.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's interpreter: it sees python3-numpy, python3-pybind11 and python3-pytest. Only
# those serve, as on a fresh machine: no package index and no local wheel directory.
unset PIP_FIND_LINKS
python=/usr/bin/python3
venv=build/python-venv

cmake --preset native > /dev/null
cmake --build --preset native --target xyzwsv-cli

rm -rf "$venv"
"$python" -m venv --system-site-packages "$venv"
"$venv/bin/pip" install --quiet --no-build-isolation --no-index ./python

# From outside the source tree, so that the installed package is the one imported.
XYZWSV_CLI="$PWD/build/native/cli/xyzwsv-cli" \
  "$venv/bin/python" -m pytest -q -p no:cacheprovider --rootdir=python python/tests
