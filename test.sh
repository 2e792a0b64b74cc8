#!/usr/bin/env bash
# Installs what is missing, builds everything (library, standalone, VST3,
# tests, benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

zyo_install_packages
scripts/check-layers.sh
zyo_configure build
cmake --build build --parallel "$(zyo_jobs)"

# Every test runs in a process of its own with its own virtual X server (tests/support/TestDisplay.h),
# so windows, focus and the pointer of one test never reach another. A failure fails the run.
cd build
ctest --output-on-failure --no-tests=error --parallel "$(zyo_jobs)"
