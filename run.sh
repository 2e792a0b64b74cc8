#!/usr/bin/env bash
# Installs what is missing, builds the standalone application and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

zyo_install_packages
zyo_configure build
cmake --build build --parallel "$(zyo_jobs)" --target ZYO_Standalone
exec build/ZYO_artefacts/Release/Standalone/ZYO "$@"
