#!/usr/bin/env bash
# Installs what is missing, builds zumbel twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test under both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)
for preset in default asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
