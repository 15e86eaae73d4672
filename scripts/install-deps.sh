#!/usr/bin/env bash
# The one list of Debian packages zumbel needs, installed with apt-get where missing.
#   scripts/install-deps.sh run    what building and running the program needs
#   scripts/install-deps.sh test   that, plus what the tests need
#   scripts/install-deps.sh web    that, plus the web build (emscripten) and its browser tests
#                                  (chromium, node; puppeteer-core from npm into tests/web/)
# Does nothing when everything is present.
set -euo pipefail

profile=${1:-run}
run_pkgs=(g++ cmake ninja-build pkg-config make libsdl2-dev libx11-dev libpng-dev console-data
          nlohmann-json3-dev zip unzip dosbox espeak-ng libiso9660-dev netpbm
          libarchive-dev zlib1g-dev libvterm-dev)
test_pkgs=(libgtest-dev libgmock-dev xvfb xauth xdotool openbox imagemagick libbenchmark-dev libsdl2-image-dev
           clang libclang-rt-14-dev sox genisoimage x11-utils libsamplerate0-dev
           clang-format clang-tidy shellcheck 7zip jlha-utils gcab arj)

# A node that is not Debian's (nodejs from elsewhere, with its own npm) is kept: npm is asked
# for only where none is there.
web_pkgs=(emscripten chromium)
command -v node >/dev/null 2>&1 || web_pkgs+=(nodejs)
command -v npm >/dev/null 2>&1 || web_pkgs+=(npm)

pkgs=("${run_pkgs[@]}")
case $profile in
  run) ;;
  test) pkgs+=("${test_pkgs[@]}") ;;
  web) pkgs+=("${test_pkgs[@]}" "${web_pkgs[@]}") ;;
  *) echo "usage: $0 [run|test|web]" >&2; exit 2 ;;
esac

# puppeteer-core for the page's tests, into tests/web/node_modules as its lock file says; it
# drives the chromium above and never downloads a browser of its own.
web_node_modules() {
  [ "$profile" = web ] || return 0
  local dir
  dir="$(dirname "$0")/../tests/web"
  [ -d "$dir/node_modules/puppeteer-core" ] && return 0
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  web_node_modules
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
web_node_modules
