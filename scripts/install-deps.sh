#!/usr/bin/env bash
# The one list of Debian packages zumbel needs, installed with apt-get where missing.
#   scripts/install-deps.sh run    what building and running the program needs
#   scripts/install-deps.sh test   that, plus what the tests need
# Does nothing when everything is present.
set -euo pipefail

profile=${1:-run}
run_pkgs=(g++ cmake ninja-build pkg-config make libsdl2-dev libx11-dev libpng-dev console-data
          nlohmann-json3-dev zip unzip arj dosbox espeak-ng libiso9660-dev netpbm
          libarchive-dev zlib1g-dev libvterm-dev)
test_pkgs=(libgtest-dev libgmock-dev xvfb xauth xdotool openbox imagemagick libbenchmark-dev libsdl2-image-dev
           clang libclang-rt-14-dev sox genisoimage x11-utils libsamplerate0-dev
           clang-format clang-tidy shellcheck 7zip jlha-utils gcab)

pkgs=("${run_pkgs[@]}")
if [ "$profile" = test ]; then pkgs+=("${test_pkgs[@]}"); fi

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
