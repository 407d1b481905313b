#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer (gcc) and
# run; any report aborts its test and fails the run. mimalloc is left out of this build so
# that every allocation goes through the sanitizer's own allocator and is checked.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh native

cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize
