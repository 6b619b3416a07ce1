#!/usr/bin/env bash
# Start-up to first paint of the main window beside a bare Qt window of the
# same size, both under xvfb-run: medians of RUNS starts each, with and
# without the SVG image cache, and the ratio window / minimal.
#
#   bench/app_startup_compare.sh [BUILD_DIR] [RUNS]
set -euo pipefail
"$(dirname "$0")/load_average.sh"
build=${1:-build/release}
runs=${2:-15}
probe="$build/bench/app_startup_probe"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {
  local mode=$1 cache=$2
  for _ in $(seq "$runs"); do
    [ "$cache" = "without" ] && rm -f "$folder/tavenor.svgs"
    xvfb-run -a env QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 "$probe" "$mode" "$folder" 2>/dev/null
  done | median
}

xvfb-run -a env QT_QPA_PLATFORM=xcb "$probe" minimal "$folder" >/dev/null 2>&1 || true
minimal=$(measure minimal with)
without=$(measure window without)
with=$(measure window with)
echo "minimal Qt window:            ${minimal} ms"
echo "main window, no SVG cache:    ${without} ms  ratio $(awk -v a="$without" -v b="$minimal" 'BEGIN { printf "%.2f", a / b }')"
echo "main window, with SVG cache:  ${with} ms  ratio $(awk -v a="$with" -v b="$minimal" 'BEGIN { printf "%.2f", a / b }')"
