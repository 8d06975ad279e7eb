#!/usr/bin/env bash
# Sets up, builds and runs every test through ctest, without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh -DVELTRANO_TESTS=ON -DVELTRANO_BENCH=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
