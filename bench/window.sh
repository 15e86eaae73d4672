#!/usr/bin/env bash
# The window's cost as a user meets it, beside the least an SDL2 program costs in the same place,
# under one virtual X server: CPU per 10 s waiting for input on the main screen of the demo CD,
# and resident memory.
#   bench/window.sh ZUMBEL SDL_MIN DEMO_CD [SECONDS]
# Prints "name cpu_s_per_10s rss_kb" lines. Extra zumbel options in $ZUMBEL_OPTS; SDL's own
# variables (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION) reach both.
set -euo pipefail
zumbel=$(realpath "$1") sdlmin=$(realpath "$2") demo=$(realpath "$3") secs=${4:-10}
tick=$(getconf CLK_TCK)
work=$(mktemp -d)
display=:$((200 + RANDOM % 300))
Xvfb "$display" -screen 0 1400x1100x24 -noreset -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

measure() {  # name, settle seconds, command...
  local name=$1 settle=$2
  shift 2
  "$@" > "$work/$name.out" 2>&1 &
  local pid=$!
  sleep "$settle"
  local a b
  a=$(cpu_ticks $pid)
  sleep "$secs"
  b=$(cpu_ticks $pid)
  local rss
  rss=$(rss_kb $pid)
  kill -TERM $pid
  wait $pid || true
  awk -v n="$name" -v t=$((b - a)) -v k="$tick" -v s="$secs" -v r="$rss" \
    'BEGIN {printf "%s %.3f %d\n", n, t / k * 10 / s, r}'
}

mkdir -p "$work/c"
measure sdl_min 2 "$sdlmin" wait
# shellcheck disable=SC2086
measure zumbel 4 env -C "$demo" "$zumbel" --drive "C=$work/c" -NO_SND ${ZUMBEL_OPTS:-}
