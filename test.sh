#!/bin/bash
# Sets up this machine, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
scripts/setup.sh --tests
# An optimised build of the session runner, whose digests the sanitizer
# build must match.
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVEXTORA_TESTS=OFF >/dev/null
cmake --build build-bench --target session_runner -j "$(nproc)"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DVEXTORA_SANITIZE=ON \
   -DVEXTORA_OPTIMISED_RUNNER="$PWD/build-bench/session_runner" >/dev/null
cmake --build build-test -j "$(nproc)"
cd build-test
ctest --output-on-failure -j "$(nproc)"
