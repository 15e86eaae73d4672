#!/usr/bin/env bash
# CPU in a window while the demo CD's icon-16 music plays (8 s, streamed), as a share of one
# core: the CPU time of all zumbel's threads (/proc/PID/task/*/schedstat) over 5 s of the music,
# and over 5 s after it (the picture waiting for its key). AUDIO is SDL's audio driver: "none"
# for no sound card (a driver name SDL does not know: the window then takes the output on its
# own clock), "disk" for SDL's disk driver (to /dev/null).
#   bench/sound_cpu.sh ZUMBEL DEMO_CD [AUDIO]
# Prints "music PERCENT after PERCENT".
set -euo pipefail
zumbel=$(realpath "$1") demo=$(realpath "$2") audio=${3:-none}
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
start_xvfb
mkdir -p "$work/c"
# The sixteenth icon (one to the left of the first) and its music; the effects off.
printf 'move 300 300\nkey left\nkey alt+1\n' > "$work/s.script"
[ "$audio" = none ] && audio=no-such-driver
env -C "$demo" SDL_AUDIODRIVER="$audio" SDL_DISKAUDIOFILE=/dev/null "$zumbel" --drive "C=$work/c" \
  --script "$work/s.script" -NO_SND > "$work/out" 2>&1 &
pid=$!
cpu_ns() { cat /proc/$pid/task/*/schedstat | awk '{ s += $1 } END { print s }'; }
sleep 2.5  # the start-up, the picture, and the music's first half second
a=$(cpu_ns); sleep 5; b=$(cpu_ns)
sleep 3
c=$(cpu_ns); sleep 5; d=$(cpu_ns)
kill -TERM $pid
wait $pid || true
awk -v m=$((b - a)) -v i=$((d - c)) 'BEGIN { printf "music %.2f after %.2f\n", m / 5e7, i / 5e7 }'
