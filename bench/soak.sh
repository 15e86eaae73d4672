#!/usr/bin/env bash
# A soak of the demo CD in one headless process: CYCLES times a program run from the CD and
# back, and a picture viewed (16 and 256 colours in turn). Prints the resident memory after
# cycles 1, 100 and the last, and, for an AddressSanitizer build, what LeakSanitizer found.
#   bench/soak.sh [ZUMBEL_BINARY [CYCLES]]     (defaults: build/zumbel, 1000)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/zumbel}")
cycles=${2:-1000}
demo=$(dirname "$bin")/demo-cd
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c"
# The options with "Salir despues de EJECUTAR" off, so that each run comes back.
{ head -c 147 /dev/zero; printf '\0\0'; } > "$work/c/Zumbel.CFG"
{
  for ((i = 1; i <= cycles; i++)); do
    printf 'key alt+f1\nkey alt+e\nkey enter\n'
    if ((i % 2)); then printf 'key alt+f4\n'; else printf 'key alt+f3\n'; fi
    printf 'key alt+v\nkey space\n'
  done
  printf 'key alt+s\n'
} > "$work/s.script"

# A copy of the demo CD whose first game is a probe: it writes down the memory the program
# holds while it waits for its child, at every cycle.
cp -r "$demo" "$work/cd"
probe="$work/cd/JUEGOS/ADIVINA/ADIVINA"
printf '#!/bin/sh\nawk '"'"'/^VmRSS/ { print $2 }'"'"' /proc/$PPID/status >> "%s"\n' "$work/rss" > "$probe"
chmod +x "$probe"
start=$(date +%s)
cd "$work/cd"
"$bin" --headless --drive "C=$work/c" --script "$work/s.script" -1 -NO_SND > "$work/out" 2> "$work/err" &&
  status=0 || status=$?
cd - > /dev/null
n=$(wc -l < "$work/rss")
for c in 1 100 "$cycles"; do
  [ "$c" -le "$n" ] && echo "cycle $c: RSS $(sed -n "${c}p" "$work/rss") kB"
done
echo "cycles: $n in $(($(date +%s) - start)) s, exit status $status"
if grep -q 'AddressSanitizer\|LeakSanitizer' "$work/err" 2> /dev/null; then
  echo "leaks: found"
  grep -A20 'ERROR: LeakSanitizer' "$work/err" | head -40
  exit 1
elif { nm -D "$bin"; nm "$bin"; } 2> /dev/null | grep __asan_init > /dev/null; then
  echo "leaks: 0 (LeakSanitizer)"
else
  echo "leaks: not checked (not an AddressSanitizer build; give build-asan/zumbel)"
fi
exit "$status"
