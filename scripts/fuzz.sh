#!/usr/bin/env bash
# Builds the scene-loader fuzz target with clang (preset "fuzz") and runs it
# for SECONDS (default 60) over a copy of the seed corpus; a finding stops
# the run with a non-zero status and leaves the input in build/fuzz. The
# preset builds at -O1: clang 14 crashes at -O2 splitting some of the game's
# coroutines.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/install-deps.sh
extra=()
[ -n "${CI:-}" ] && extra+=(-DAIRPORT_WERROR=ON)
cmake --preset fuzz "${extra[@]}" >/dev/null
cmake --build --preset fuzz
work=build/fuzz/fuzz/corpus_work
mkdir -p "$work"
cd build/fuzz
exec fuzz/fuzz_scene_loader -max_total_time="$seconds" -rss_limit_mb=2048 \
  -artifact_prefix="$PWD/" "$PWD/fuzz/corpus_work" ../../fuzz/corpus
