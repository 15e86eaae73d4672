#!/usr/bin/env bash
# Makes the README's pictures of the demo CD again, from headless screenshots, so that they
# show the program as it is: the main screen with a program selected, and the options dialog.
#   scripts/readme-pictures.sh [BUILD_DIR]     (default: build; run scripts/run-demo.sh or a
#                                               cmake build first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/images
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/c"
# A C: drive of its own: the options are the defaults a first start writes.
cat > "$work/s.script" <<SCRIPT
wait 300
# The games, the chess program selected, its comment in the panel.
key alt+1
wait 50
key alt+f3
wait 50
move 300 120
screenshot $PWD/$out/main-screen.png
key alt+c
wait 100
screenshot $PWD/$out/options.png
key alt+c
key alt+s
SCRIPT
"$build/zumbel" --headless --cd "$build/demo-cd" --drive "C=$work/c" --script "$work/s.script" \
  -1 > /dev/null
echo "readme-pictures.sh: $out/main-screen.png $out/options.png"
