#!/usr/bin/env bash
# The tidy step: clang-tidy (Debian's 14) with .clang-tidy's checks over the project's own
# sources as BUILD's compile_commands.json builds them (the system's modules, the platform, the
# tools; not the tests, benches or fuzzers), every finding an error.
#   scripts/tidy.sh BUILD            the whole tree, on every core
#   scripts/tidy.sh BUILD FILE...    only those (a test of the step itself uses that)
# Status 1 when anything is found, each finding on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/tidy.sh BUILD [FILE...]}
shift
tidy=${CLANG_TIDY:-clang-tidy-14}
command -v "$tidy" >/dev/null 2>&1 || tidy=clang-tidy

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(sed -n 's|^ *"file": "\(.*\)",*$|\1|p' "$build/compile_commands.json" |
    sed "s|^$PWD/||" | grep -E '^(app|LIBS|video|xms|sound|platform|tools)/' |
    grep -vE '/tests/' | sort -u)
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
if [ $# -gt 0 ]; then
  # A probe is no part of the build: it is compiled as the tree's C++ is.
  for f in "${files[@]}"; do "$tidy" --quiet "$f" -- -std=c++20 -I. >>"$out" 2>/dev/null || status=1; done
else
  printf '%s\0' "${files[@]}" |
    xargs -0 -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet >"$out" 2>/dev/null || status=1
fi
if grep -qE '(warning|error): ' "$out"; then
  grep -E -A3 '(warning|error): ' "$out" >&2
  echo "tidy: the findings above break .clang-tidy's checks" >&2
  exit 1
fi
if [ $status -ne 0 ]; then
  echo "tidy: $tidy failed without a finding (is $build/compile_commands.json there?)" >&2
  exit 1
fi
