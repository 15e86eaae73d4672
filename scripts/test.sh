#!/usr/bin/env bash
# Installs what is missing, builds the program for the web page (the web preset, emscripten),
# builds zumbel twice (plain, and with AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# every test under both (the page's tests in chromium once, with the plain build, over the web
# build's program), runs clang-tidy over the sources
# (scripts/tidy.sh); then builds the fuzz targets with clang and replays each over its committed
# corpus (fuzz/README.md), failing on any crash.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web
jobs=$(nproc)
cmake --preset web
cmake --build --preset web -j "$jobs"
for preset in default asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  if [ "$preset" = default ]; then
    ctest --preset "$preset" -j "$jobs"
  else
    ctest --preset "$preset" -j "$jobs" -LE web
  fi
done
# .clang-tidy's checks over the project's own sources, as the plain build compiles them.
scripts/tidy.sh build

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  log=build-fuzz/replay-$target.log
  # Each input once: no fuzzing, nothing written into the corpus.
  if ! "build-fuzz/fuzz/fuzz_$target" -timeout=60 -rss_limit_mb=2048 "$corpus"* >"$log" 2>&1; then
    cat "$log"
    echo "fuzz_$target failed on its corpus (log: $log)" >&2
    exit 1
  fi
  echo "fuzz_$target: $(ls "$corpus" | wc -l) inputs replayed"
done
