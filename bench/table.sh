#!/usr/bin/env bash
# Builds the bench preset and prints one table: each figure of zumbel beside its anchor, both
# measured in this run on this machine.
#   bench/table.sh            (needs the test packages: scripts/install-deps.sh test)
# The window figures run under a virtual X server on a display it finds free, or on the one
# BENCH_DISPLAY names (":N").
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench > /dev/null
cmake --build --preset bench -j "$(nproc)" > /dev/null
b=build-bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$b/bench/zumbel_bench" --benchmark_format=csv > "$work/video.csv" 2> /dev/null
"$b/bench/zumbel_audio_bench" > "$work/audio.txt" 2> /dev/null
bench/window.sh "$b/zumbel" "$b/bench/sdl_min" "$b/demo-cd" 10 > "$work/window.txt"

# A value from the video benchmarks: name, column.
v() {
  awk -F, -v n="\"$1\"" -v c="$2" '
    NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i } next }
    $1 == n { print $(col[c]) }' "$work/video.csv"
}
w() { awk -v a="$1" -v n="$2" '$1 == a && $2 == n { print $3 }' "$work/window.txt"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (b > 0 ? "%.2f x" : "-"), a / b }'; }
row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

echo "| what | zumbel | anchor | ratio | goal |"
echo "|---|---|---|---|---|"
for p in noisy smooth; do
  n="BM_Background/$p/manual_time"
  d=$(v "$n" real_time) i=$(v "$n" IMG_Load_ms) m=$(v "$n" Magick_ms)
  row "background decode, $p ($(v "$n" file_KB | cut -d. -f1) KB)" "$d ms" "IMG_Load $i ms" "$(ratio "$d" "$i")" "<= 0.2 x"
  row "" "" "ImageMagick $m ms" "$(ratio "$d" "$m")" ""
done
f=$(v BM_FrameMemcpy real_time)
row "" "" "memcpy of the frame $f us" "" ""
n=BM_Picture16/manual_time
d=$(v $n real_time) i=$(v $n IMG_Load_ms) m=$(v $n Magick_ms)
row "16-colour picture decode" "$d ms" "IMG_Load $i ms" "$(ratio "$d" "$i")" "<= 0.35 x"
row "" "" "ImageMagick $m ms" "$(ratio "$d" "$m")" ""
row "fade in, CPU" "$(v BM_FadeIn cpu_time) ms" "" "" "<= 10 ms"
row "fade out, CPU" "$(v BM_FadeOut cpu_time) ms" "" "" "<= 10 ms"
p=$(v BM_ParkAndRestore real_time) c=$(v BM_ParkAndRestoreMemcpy real_time)
row "parking the screen in XMS and back" "$p us" "memcpy of 5 x 64 KB $c us" "$(ratio "$p" "$c")" ""
row "idle in a window, CPU per 10 s" "$(w idle zumbel) s" "SDL2 wait loop $(w idle sdl_min_software) s" "" "<= 0.05 s"
row "resident memory in a window" "$(w rss zumbel) kB" "SDL2 window, same renderer $(w rss sdl_min_software) kB" "$(ratio "$(w rss zumbel)" "$(w rss sdl_min_software)")" "<= 30 MB without GPU"
row "" "" "SDL2 window, SDL's choice $(w rss sdl_min_sdl_choice) kB" "" ""
bench/start.sh "$b" "$b/demo-cd"
awk '/^1000 -> 48000/ { split($0, f, "|");
  printf "| resampler, 1 kHz tone 11 kHz -> 48 kHz (SNR dB, pitch ppm, gain dB, us of CPU per s) | %s | SDL_AudioStream %s | | |\n", f[2], f[3] }' "$work/audio.txt" |
  tr -s ' '
