#!/usr/bin/env bash
# Installs what is missing, builds zumbel and its demo CD, and runs it in a window.
# Extra arguments go to zumbel (for example --scale 1, or -NO_SND).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset run
cmake --build --preset run -j "$(nproc)"
cd build/demo-cd
exec ../zumbel "$@"
