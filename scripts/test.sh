#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and runs every test.
# Window tests run under a private Xvfb display when no display is set.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
preset="${PRESET:-debug}"
extra=()
[ -n "${CI:-}" ] && extra+=(-DAIRPORT_WERROR=ON)
cmake --preset "$preset" "${extra[@]}" >/dev/null
cmake --build --preset "$preset"
# The autopilot's whole-level plays run on the optimised executable.
if [ "$preset" != release ]; then
  cmake --preset release "${extra[@]}" >/dev/null
  cmake --build --preset release --target airport
fi
# Each build tree gets its own temporary folder, so test folders named after
# their test never meet another checkout's run of the same test.
export TMPDIR="$PWD/build/$preset/test-tmp"
mkdir -p "$TMPDIR"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" "$@"
fi
exec ctest --preset "$preset" "$@"
