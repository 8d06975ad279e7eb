#!/usr/bin/env bash
# Sets up, builds and starts the program; the first start creates the database under build/bin/data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh -DVELTRANO_TESTS=OFF -DVELTRANO_BENCH=OFF
exec build/bin/veltrano
