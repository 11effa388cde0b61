#!/usr/bin/env bash
# Runs the performance measurements of one or more release builds side by
# side, in one go, so before/after figures share the machine's state:
#
#   bench/run.sh [BUILD_DIR ...]        (default: build/release)
#
# For each build: the headless idle level (600 simulated seconds), the
# game's frame benchmarks (idle level, crowd ratio), the full-airport render
# frame and the idle turn pinned to two cores under Xvfb, a 20 s window run
# of the game pinned the same way, and peak memory. Needs xvfb-run and taskset.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 0 ] && set -- build/release
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
pin=(taskset -c 0,1)

json() { python3 -c "import json,sys; d=json.load(sys.stdin); print($1)"; }

for build in "$@"; do
  echo "=== $build"
  exe="$build/src/app/airport"
  data=$(mktemp -d)
  out=$( { /usr/bin/time -f "%M" "$exe" --headless --seconds 600 --report --data-dir "$data" \
           2>"$data/time"; } )
  wall=$(echo "$out" | json 'd["wallSeconds"]')
  echo "headless idle level 0, 600 s: ${wall} s wall, $(python3 -c "print(round(600/$wall))")x real time, peak $(( $(tail -1 "$data/time") / 1024 )) MiB"
  rm -rf "$data"

  if [ -x "$build/bench/game/bench_game" ]; then
    "$build/bench/game/bench_game" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
      2>/dev/null | grep -E "_median" || true
  fi
  if [ -x "$build/bench/render/bench_airport" ]; then
    "${pin[@]}" "${xvfb[@]}" "$build/bench/render/bench_airport" --benchmark_filter='Airport' \
      --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
      grep -E "_median" || true
    "${pin[@]}" "${xvfb[@]}" "$build/bench/render/bench_airport" --benchmark_filter='DriverOnly' \
      2>/dev/null | grep -E "^BM_" || true
  fi

  data=$(mktemp -d)
  out=$("${pin[@]}" "${xvfb[@]}" /usr/bin/time -f "%M" -o "$data/time" "$exe" --seconds 20 \
          --report --data-dir "$data/d" 2>/dev/null)
  echo "window 540x960, 20 s, two cores: $(echo "$out" | json '"frames %d in %.1f s, fps %s, frameMs %s" % (d["frames"], d["wallSeconds"], round(d.get("fps", d["frames"] / d["wallSeconds"]), 1), d.get("frameMs", "-"))'), peak $(( $(tail -1 "$data/time") / 1024 )) MiB"
  rm -rf "$data"
done
