#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the engine tests under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
(cd build && ctest --output-on-failure -j"$(nproc)")
scripts/build.sh build-asan -DWEX_SANITIZE=ON -DWEX_BUILD_GUI=OFF -DWEX_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$(nproc)" -L engine)
echo "All tests passed."
