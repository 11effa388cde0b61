#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game.
# Extra arguments go to the executable (for example --headless --report).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target airport
exec build/release/src/app/airport "$@"
