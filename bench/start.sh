#!/usr/bin/env bash
# The start-up figures, each a ratio against its anchor timed side by side in the same round
# (bench/start_time): zumbel headless to its first picture beside a C++ program that prints a
# line (bench/print_line.cpp), and the shared libraries each maps; zumbel in a window to its
# first picture beside a plain SDL2 program's first frame (bench/sdl_min.cpp), with SDL's
# software renderer as zumbel picks it where the display has no direct rendering (as under
# Xvfb), and with SDL's own choice. ROUNDS rounds (at least 3) of RUNS runs each (four times as
# many for the headless pair: a run is 2 ms, and a median of a few is at the mercy of one busy
# neighbour); the ratios are the rounds' medians' ratios, printed min / median / max with the
# load average.
#   bench/start.sh BENCH_BUILD DEMO_CD [ROUNDS [RUNS]]
# Prints the table's rows (what | zumbel | anchor | ratio | goal).
set -euo pipefail
b=$(realpath "$1") demo=$(realpath "$2") rounds=${3:-3} runs=${4:-15}
[ "$rounds" -ge 3 ] || { echo "start.sh: at least 3 rounds" >&2; exit 2; }
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
start_xvfb
mkdir -p "$work/c"
zumbel=(ZUMBEL_EXIT_AT_FIRST_PICTURE=1 "$b/zumbel" --cd "$demo" --drive "C=$work/c" -NO_SND -0)
soft=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
load() { cut -d' ' -f1 /proc/loadavg; }

loads=$(load)
for r in $(seq "$rounds"); do
  "$b/bench/start_time" "$((runs * 4))" print "$b/bench/print_line" ::: headless "${zumbel[@]}" --headless \
    > "$work/headless.$r"
  "$b/bench/start_time" "$runs" same "${soft[@]}" "$b/bench/sdl_min" frame \
    ::: choice "$b/bench/sdl_min" frame ::: window "${zumbel[@]}" > "$work/window.$r"
  loads="$loads $(load)"
done

# The median over the rounds of a command's median; the min / median / max of a ratio.
median_of() { awk -v n="$2" '$2 == n { print $4 }' "$work"/"$1".* | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratios() {
  for r in $(seq "$rounds"); do
    awk -v a="$2" -v z="$3" '$2 == a { an = $4 } $2 == z { zu = $4 } END { printf "%.3f\n", zu / an }' "$work/$1.$r"
  done | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f / %.2f / %.2f x", v[1], v[int((NR + 1) / 2)], v[NR] }'
}
# In how many rounds a ratio held its goal.
holds() {
  for r in $(seq "$rounds"); do
    awk -v a="$2" -v z="$3" '$2 == a { an = $4 } $2 == z { zu = $4 } END { print zu / an }' "$work/$1.$r"
  done | awk -v g="$4" -v n="$rounds" '$1 <= g { k++ } END { print (k == n ? "holds" : "holds in " k + 0 " of " n " rounds") }'
}
libraries() { LD_DEBUG=files "$@" 2>&1 > /dev/null | grep -o 'file=[^ ]*' | sort -u | wc -l; }
row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

range=$(echo "$loads" | tr ' ' '\n' | sort -g | awk 'NR == 1 { a = $1 } { z = $1 } END { print (a == z ? a : a " to " z) }')
h=$(ratios headless print headless) w=$(ratios window same window)
row "start-up to the first picture, headless ($rounds rounds of $((runs * 4)) runs, load average $range)" \
  "$(median_of headless headless) ms" "a C++ program printing a line $(median_of headless print) ms" \
  "$h" "<= 1.3 x: $(holds headless print headless 1.3)"
n=$(ZUMBEL_EXIT_AT_FIRST_PICTURE=1 libraries "${zumbel[@]:1}" --headless) p=$(libraries "$b/bench/print_line")
row "shared libraries loaded, headless (besides the loader)" "$n" "a C++ program printing a line $p" "" \
  "<= 15: $([ "$n" -le 15 ] && echo holds || echo does not hold)"
row "start-up to the first picture, window" "$(median_of window window) ms" \
  "SDL2 window, same renderer $(median_of window same) ms" "$w" "<= 1.3 x: $(holds window same window 1.3)"
row "" "" "SDL2 window, SDL's choice $(median_of window choice) ms" "$(ratios window choice window)" ""
