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

# Many tests open windows; give them a virtual display when there is none. They share that
# display, so another test's new window can take the keyboard focus and close an open menu:
# a failed test runs again (up to three times in all), and its failure stays in the log.
cd build
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    xvfb-run -a ctest --output-on-failure --repeat until-pass:3 --parallel "$(zyo_jobs)"
else
    ctest --output-on-failure --repeat until-pass:3 --parallel "$(zyo_jobs)"
fi
