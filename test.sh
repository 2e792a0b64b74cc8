#!/usr/bin/env bash
# Installs what is missing, builds everything (library, standalone, VST3,
# tests, benchmarks) and runs every test. With --clang it builds with Clang
# instead of GCC, in build-clang/.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

build_dir=build
if [ "${1:-}" = "--clang" ]; then
    ZYO_PACKAGES+=(clang)
    export CC=clang CXX=clang++
    build_dir=build-clang
fi

zyo_install_packages
scripts/check-layers.sh
zyo_configure "$build_dir"
cmake --build "$build_dir" --parallel "$(zyo_jobs)"

# Every test runs in a process of its own with its own virtual X server (tests/support/TestDisplay.h),
# so windows, focus and the pointer of one test never reach another. A failure fails the run.
cd "$build_dir"
ctest --output-on-failure --no-tests=error --parallel "$(zyo_jobs)"
