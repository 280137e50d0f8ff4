#!/bin/bash
# Sets up this machine, builds the game and starts it from the repository
# root, where its images/ and sounds/ are.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
scripts/setup.sh
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DVEXTORA_TESTS=OFF >/dev/null
cmake --build build-play --target vextora -j "$(nproc)"
exec build-play/vextora
