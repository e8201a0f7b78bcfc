#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the engine tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer,
# then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
(cd build && ctest --output-on-failure -j"$(nproc)")
scripts/build.sh build-asan -DWEX_SANITIZE=ON -DWEX_BUILD_GUI=OFF -DWEX_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$(nproc)" -L engine)
# The calculators and the whole-market runs on several workers, in threads at once: a race is
# reported and fails the run.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWEX_TSAN=ON \
    -DWEX_BUILD_GUI=OFF -DWEX_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan --target wex_base_tests wex_indicator_tests wex_screening_tests \
    wex_analysis_tests wex_forecast_tests wex_installer_tests -j"$(nproc)"
build-tsan/tests/wex_base_tests --gtest_filter='OrderedRunTest.*:MarketRunTest.*:RunControlTest.*'
build-tsan/tests/wex_installer_tests --gtest_filter='WexNetModelTest.*'
build-tsan/tests/wex_indicator_tests
build-tsan/tests/wex_screening_tests \
    --gtest_filter='TemplateSearch*:ScreeningRun*:StockSelection*:ClassificationRun*'
build-tsan/tests/wex_analysis_tests --gtest_filter='SectorRun*:SectorDialog*:FlowRun*'
build-tsan/tests/wex_forecast_tests --gtest_filter='AnalogueTest.*Workers*:AccuracyRunTest.*Workers*:SelfSimilarFileTest.*Workers*'
# The fuzz targets, built with clang and libFuzzer: their regression inputs, then ten seconds each.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWEX_BUILD_GUI=OFF -DWEX_BUILD_BENCH=OFF -DWEX_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzz_targets -j"$(nproc)"
scripts/fuzz.sh build-fuzz 10
echo "All tests passed."
