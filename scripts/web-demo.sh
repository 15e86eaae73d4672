#!/usr/bin/env bash
# The demo CD as a web page for a look: builds the program for the page (the web preset) and
# the native tools with the demo CD, writes the site with `zumbel-cd web` into build-web/site
# and serves it on 127.0.0.1 (python3's http.server) until Ctrl-C.
#   scripts/web-demo.sh [PORT]     default 8000
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
cmake --preset web >/dev/null
cmake --build --preset web
# The native build where there is one (whichever preset made it), else the program's own.
[ -f build/CMakeCache.txt ] || cmake --preset run >/dev/null
cmake --build build --target zumbel-cd demo_cd
rm -rf build-web/site
build/zumbel-cd web build/demo-cd -o build-web/site --program build-web
echo "zumbel on http://127.0.0.1:$port/ (Ctrl-C ends)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
