#!/usr/bin/env bash
# Sets up, builds the program and starts it. The first start creates the
# database build/bin/data/deruro.db; later starts open and upgrade it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --target veltrano
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No graphical display (DISPLAY is empty): start build/bin/veltrano from a desktop session." >&2
  exit 1
fi
exec build/bin/veltrano "$@"
