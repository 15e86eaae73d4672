#!/usr/bin/env bash
# The page's figures: the demo CD's site as `zumbel-cd web` writes it, its size (the program
# and the page's scripts gzipped, as a server would send them; the CD's files apart), the time
# from navigation to the first picture served by python3's http.server on 127.0.0.1, and the CPU
# of an idle page against the native window's (under Xvfb, the demo CD's main screen).
#   bench/web.sh [BUILD [WEB_BUILD [RUNS [SECONDS]]]]   defaults: build build-web 3 10
# Needs the web profile (scripts/install-deps.sh web). Prints "what value" lines.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build} web=${2:-build-web} runs=${3:-3} secs=${4:-10}
work=$(mktemp -d)
server='' xvfb=''
trap '[ -n "$server" ] && kill $server 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
"$build/zumbel-cd" web "$build/demo-cd" -o "$work/site" --program "$web" 2>/dev/null
program=0
for f in zumbel.wasm zumbel.js zumbel-page.js zumbel-audio.js index.html; do
  program=$((program + $(gzip -9 -c "$work/site/$f" | wc -c)))
done
echo "program-gzipped-kB $((program / 1024))"
echo "cd-kB $(($(du -sk "$work/site/cd" | cut -f1)))"
echo "load-average $(cut -d' ' -f1 /proc/loadavg)"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" > "$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break; sleep 0.1; done
node bench/web_page.js "http://127.0.0.1:$port/?seed=1" "$runs" "$secs"

# The native window on the same screen, as bench/window.sh measures it.
# shellcheck source=bench/xvfb.sh
. bench/xvfb.sh
start_xvfb
mkdir -p "$work/c"
zumbel=$(realpath "$build/zumbel")
for _ in $(seq "$runs"); do
  env -C "$build/demo-cd" "$zumbel" --drive "C=$work/c" > "$work/native.out" 2>&1 &
  pid=$!
  sleep 4
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$secs"
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill -TERM $pid
  wait $pid || true
  awk -v t=$((b - a)) -v k="$(getconf CLK_TCK)" -v s="$secs" 'BEGIN {printf "idle native-window %.3f\n", t / k * 10 / s}'
done
echo "load-average $(cut -d' ' -f1 /proc/loadavg)"
