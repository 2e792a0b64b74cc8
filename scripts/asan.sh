#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/,
# without the allocation-counting runner, whose allocator the sanitizer replaces) and runs it.
# Run it before every stop; it takes too long for CI.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

zyo_install_packages
if [ ! -f build-asan/build.ninja ]; then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYO_SANITIZE=address,undefined \
        -DZYO_ALLOCATION_TESTS=OFF -DZYO_BUILD_BENCH=OFF > /dev/null
fi
cmake --build build-asan --parallel "$(zyo_jobs)"

cd build-asan
# The framework keeps some singletons until exit; leaks are not what this run looks for.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Each test starts its own virtual X server (tests/support/TestDisplay.h).
ctest --output-on-failure --parallel "$(zyo_jobs)"
