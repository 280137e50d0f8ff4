#!/bin/bash
# Installs, with apt-get, whatever this machine lacks to build and run the
# game (and, with --tests, to run its test suite). Safe to run again.
set -euo pipefail

# liballegro4.4 holds the library's ALSA sound driver (a module it loads at
# start-up) and brings libasound2, the ALSA library the driver plays through;
# both come with liballegro4-dev, and are named so that sound never rests on
# that. The tests hear the game through libasound2's file plugin. The game
# handles a lost display itself, through Xlib (libx11-dev, which
# liballegro4-dev brings too).
packages=(g++ make cmake pkg-config liballegro4-dev liballegro4.4 libasound2 libx11-dev)
if [ "${1:-}" = "--tests" ]; then
   # x11-xserver-utils brings xset, which turns key auto-repeat off on the
   # test display; libacl1-dev the ACL calls of the score-file tests.
   packages+=(googletest libgtest-dev libbenchmark-dev valgrind xvfb xdotool imagemagick x11-utils
              x11-xserver-utils libacl1-dev)
fi

missing=()
for p in "${packages[@]}"; do
   status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
   [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "setup: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
