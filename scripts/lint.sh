#!/usr/bin/env bash
# The lint step: every C++ file laid out as .clang-format says (Debian's clang-format 14), and
# every shell script clean of shellcheck's warnings. With FILE arguments, only those (a test of
# the step itself uses that); else the whole tree as git knows it. Status 1 when anything is
# found, each finding on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null 2>&1 || format=clang-format

# A shell script: a file whose first line names sh or bash; drive Z:'s shared part has none.
is_shell() {
  case $1 in *.sh) return 0 ;; esac
  head -n 1 "$1" 2>/dev/null | grep -qE '^#!(/bin/sh|/bin/bash|/usr/bin/env (ba)?sh)'
}

cpp=()
shell=()
if [ $# -gt 0 ]; then
  files=("$@")
else
  # The fuzzers' corpora and the demo's archives hold inputs, not sources; tests/lint/ holds
  # the files this step must refuse.
  # Without git (a tree unpacked from an archive), every file but the build trees'.
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    listing=$(git ls-files)
  else
    listing=$(find . -path './build*' -prune -o -path ./.git -prune -o -type f -print | sed 's|^\./||')
  fi
  mapfile -t files < <(printf '%s\n' "$listing" | grep -vE '^fuzz/corpus/|^demo/archivos/|^tests/lint/')
fi
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  case $f in
    *.cpp | *.h) cpp+=("$f") ;;
    *) if is_shell "$f"; then shell+=("$f"); fi ;;
  esac
done

status=0
if [ ${#cpp[@]} -gt 0 ] && ! "$format" --dry-run --Werror "${cpp[@]}"; then
  echo "lint: the files above are not laid out as .clang-format says (run $format -i on them)" >&2
  status=1
fi
for f in "${shell[@]}"; do
  # The install tools read dospath.sh from beside them; dospath.sh itself is POSIX sh.
  if ! shellcheck -S warning -x -P SCRIPTDIR -s "$(case $f in *dospath.sh) echo sh ;; *) head -n 1 "$f" | grep -q bash && echo bash || echo sh ;; esac)" "$f" >&2; then
    status=1
  fi
done
[ $status -eq 0 ] || echo "lint: failed" >&2
exit $status
