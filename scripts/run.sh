#!/usr/bin/env bash
# Installs what is missing, builds wallcheck and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -G Ninja -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DWALLCHECK_TESTS=OFF -DWALLCHECK_BENCH=OFF >/dev/null
cmake --build build/release --target wallcheck
exec ./build/release/src/gui/wallcheck "$@"
