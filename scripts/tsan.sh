#!/usr/bin/env bash
# Builds the tests that start threads with ThreadSanitizer (build-tsan/, only the JUCE
# modules the processor needs, no deliverables) and runs them; any race fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

zyo_install_packages
if [ ! -f build-tsan/build.ninja ]; then
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYO_SANITIZE=thread \
        -DZYO_THREAD_TESTS_ONLY=ON -DZYO_ALLOCATION_TESTS=OFF -DZYO_BUILD_BENCH=OFF > /dev/null
fi
cmake --build build-tsan --parallel "$(zyo_jobs)"

cd build-tsan
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
ctest --output-on-failure --parallel "$(zyo_jobs)"
