#!/bin/bash
# Sets up this machine, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole test suite. The build also
# makes an optimised session runner of its own (build-test/other-runner),
# whose digests the sanitizer build must match.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
scripts/setup.sh --tests
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DVEXTORA_SANITIZE=ON >/dev/null
cmake --build build-test -j "$(nproc)"
cd build-test
ctest --output-on-failure -j "$(nproc)"
