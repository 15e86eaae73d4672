#!/usr/bin/env bash
# The window's figures as a user meets them, each beside the least a plain SDL2 program
# (bench/sdl_min.cpp) costs in the same place, under one virtual X server:
#   idle   CPU seconds per 10 s waiting for input (zumbel: the demo CD's main screen);
#   rss    resident memory, in kB, while waiting.
# The start-up figures are bench/start.sh's.
# The plain program runs with SDL's software renderer, as zumbel picks it where the display has
# no direct rendering (as here), and with SDL's own choice (GL on a software rasteriser).
#   bench/window.sh ZUMBEL SDL_MIN DEMO_CD [SECONDS]
# Prints "what name value" lines.
set -euo pipefail
zumbel=$(realpath "$1") sdlmin=$(realpath "$2") demo=$(realpath "$3") secs=${4:-10}
tick=$(getconf CLK_TCK)
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
start_xvfb
mkdir -p "$work/c"
soft=(env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

idle() {  # name, settle seconds, command...
  local name=$1 settle=$2
  shift 2
  "$@" > "$work/$name.out" 2>&1 &
  local pid=$! a b rss
  sleep "$settle"
  a=$(cpu_ticks $pid)
  sleep "$secs"
  b=$(cpu_ticks $pid)
  rss=$(rss_kb $pid)
  kill -TERM $pid
  wait $pid || true
  awk -v n="$name" -v t=$((b - a)) -v k="$tick" -v s="$secs" \
    'BEGIN {printf "idle %s %.3f\n", n, t / k * 10 / s}'
  echo "rss $name $rss"
}

idle sdl_min_software 2 "${soft[@]}" "$sdlmin" wait
idle sdl_min_sdl_choice 2 "$sdlmin" wait
# shellcheck disable=SC2086
idle zumbel 4 env -C "$demo" "$zumbel" --drive "C=$work/c" -NO_SND ${ZUMBEL_OPTS:-}
