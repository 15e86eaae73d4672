#!/usr/bin/env bash
# Builds the bench preset and prints one table: each figure of zumbel beside its anchor, both
# measured in the same run on this machine, over several runs (BENCH_RUNS, at least 3; 5 by
# default). Every cell is min / median / max over the runs, and each ratio is taken within one
# run before that; the load average before each run is printed above the table, and a goal
# holds only when it held in every run.
#   bench/table.sh [:N]       (needs the test packages: scripts/install-deps.sh test)
# The window figures run under a virtual X server on a display it finds free, or on the one
# given (":N", or BENCH_DISPLAY).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${BENCH_RUNS:-5}
[ "$runs" -ge 3 ] || runs=3
if [ $# -gt 0 ]; then
  export BENCH_DISPLAY=$1
fi
cmake --preset bench > /dev/null
cmake --build --preset bench -j "$(nproc)" > /dev/null
b=build-bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A value from one run's video benchmarks: run, name, column.
v() {
  awk -F, -v n="\"$2\"" -v c="$3" '
    NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i } next }
    $1 == n { print $(col[c]) }' "$work/video.$1.csv"
}
w() { awk -v a="$2" -v n="$3" '$1 == a && $2 == n { print $3 }' "$work/window.$1.txt"; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "-" }'; }

loads=()
for r in $(seq "$runs"); do
  loads+=("$(cut -d' ' -f1 /proc/loadavg)")
  "$b/bench/zumbel_bench" --benchmark_format=csv > "$work/video.$r.csv" 2> /dev/null
  "$b/bench/zumbel_audio_bench" > "$work/audio.$r.txt" 2> /dev/null
  bench/window.sh "$b/zumbel" "$b/bench/sdl_min" "$b/demo-cd" 10 > "$work/window.$r.txt"
  m="$work/m.$r"
  : > "$m"
  put() { echo "$1 $2" >> "$m"; }
  for p in noisy smooth; do
    n="BM_Background/$p/manual_time"
    d=$(v "$r" "$n" real_time) i=$(v "$r" "$n" IMG_Load_ms) k=$(v "$r" "$n" Magick_ms)
    put "bg_$p" "$d"
    put "bg_${p}_img" "$i"
    put "bg_${p}_vs_img" "$(div "$d" "$i")"
    put "bg_${p}_magick" "$k"
    put "bg_${p}_vs_magick" "$(div "$d" "$k")"
    put "bg_${p}_kb" "$(v "$r" "$n" file_KB | cut -d. -f1)"
  done
  put frame "$(v "$r" BM_FrameMemcpy real_time)"
  n=BM_Picture16/manual_time
  d=$(v "$r" $n real_time) i=$(v "$r" $n IMG_Load_ms) k=$(v "$r" $n Magick_ms)
  put p16 "$d"
  put p16_img "$i"
  put p16_vs_img "$(div "$d" "$i")"
  put p16_magick "$k"
  put p16_vs_magick "$(div "$d" "$k")"
  put fade_in "$(v "$r" BM_FadeIn cpu_time)"
  put fade_out "$(v "$r" BM_FadeOut cpu_time)"
  p=$(v "$r" BM_ParkAndRestore real_time) c=$(v "$r" BM_ParkAndRestoreMemcpy real_time)
  put park "$p"
  put park_memcpy "$c"
  put park_vs "$(div "$p" "$c")"
  put idle "$(w "$r" idle zumbel)"
  put idle_sdl "$(w "$r" idle sdl_min_software)"
  put rss "$(w "$r" rss zumbel)"
  put rss_sdl "$(w "$r" rss sdl_min_software)"
  put rss_vs "$(div "$(w "$r" rss zumbel)" "$(w "$r" rss sdl_min_software)")"
  put rss_choice "$(w "$r" rss sdl_min_sdl_choice)"
  awk '/^1000 -> 48000/ { split($0, f, "|"); split(f[2], z, " "); split(f[3], s, " ");
    printf "resampler_cpu %s\nresampler_cpu_sdl %s\nresampler_vs %.3f\n", z[4], s[4], z[4] / s[4] }' \
    "$work/audio.$r.txt" >> "$m"
done

# min / median / max of one figure over the runs.
s() {
  for r in $(seq "$runs"); do awk -v k="$1" '$1 == k { print $2 }' "$work/m.$r"; done | sort -g |
    awk '{ x[NR] = $1 } END { if (!NR) { print "-"; exit }
      printf "%s / %s / %s", x[1], x[int((NR + 1) / 2)], x[NR] }'
}
# Whether the largest value of a figure over the runs is at most the goal.
holds() {
  for r in $(seq "$runs"); do awk -v k="$1" '$1 == k { print $2 }' "$work/m.$r"; done |
    awk -v g="$2" '{ if ($1 + 0 > g + 0 || $1 == "-") bad = 1 } END { print (NR && !bad) ? "holds" : "does not hold" }'
}
row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

echo "$runs runs, $(date -u +%Y-%m-%d), load average (1 min) before each: ${loads[*]}; min / median / max"
echo
echo "| what | zumbel | anchor | ratio | goal |"
echo "|---|---|---|---|---|"
for p in noisy smooth; do
  row "background decode, $p ($(s "bg_${p}_kb" | cut -d' ' -f1) KB)" "$(s "bg_$p") ms" "IMG_Load $(s "bg_${p}_img") ms" \
    "$(s "bg_${p}_vs_img") x" "<= 0.18 x: $(holds "bg_${p}_vs_img" 0.18)"
  row "" "" "ImageMagick $(s "bg_${p}_magick") ms" "$(s "bg_${p}_vs_magick") x" ""
done
row "" "" "memcpy of the frame $(s frame) us" "" ""
row "16-colour picture decode" "$(s p16) ms" "IMG_Load $(s p16_img) ms" "$(s p16_vs_img) x" \
  "<= 0.30 x: $(holds p16_vs_img 0.30)"
row "" "" "ImageMagick $(s p16_magick) ms" "$(s p16_vs_magick) x" ""
row "fade in, CPU" "$(s fade_in) ms" "" "" "<= 10 ms: $(holds fade_in 10)"
row "fade out, CPU" "$(s fade_out) ms" "" "" "<= 10 ms: $(holds fade_out 10)"
row "parking the screen in XMS and back" "$(s park) us" "memcpy of 5 x 64 KB $(s park_memcpy) us" "$(s park_vs) x" ""
row "idle in a window, CPU per 10 s" "$(s idle) s" "SDL2 wait loop $(s idle_sdl) s" "" "<= 0.05 s: $(holds idle 0.05)"
row "resident memory in a window" "$(s rss) kB" "SDL2 window, same renderer $(s rss_sdl) kB" "$(s rss_vs) x" \
  "<= 30 MB without GPU: $(holds rss 30720)"
row "" "" "SDL2 window, SDL's choice $(s rss_choice) kB" "" ""
bench/start.sh "$b" "$b/demo-cd" "$runs"
awk '/^1000 -> 48000/ { split($0, f, "|");
  printf "| resampler, 1 kHz tone 11 kHz -> 48 kHz, last run (SNR dB, pitch ppm, gain dB, us of CPU per s) | %s | SDL_AudioStream %s | | |\n", f[2], f[3] }' \
  "$work/audio.$runs.txt" | tr -s ' '
row "resampler, us of CPU per s" "$(s resampler_cpu)" "SDL_AudioStream $(s resampler_cpu_sdl)" "$(s resampler_vs) x" ""
