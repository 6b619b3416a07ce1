#!/usr/bin/env bash
# An aggregation run through the main window under xvfb-run (a real X
# display: title writes and the message pump go to the X server) beside the
# same run of the headless engine, at every number of small files of COUNTS:
# medians of wall and CPU time from the press of "开始聚合" to the summary,
# their ratios, a check that both wrote the same bytes, and the longest time
# the window's event loop went unasked during a run.
#
#   bench/app_run_compare.sh [BUILD_DIR]
# Environment: COUNTS (default "10000 20000"), RUNS (runs of each, default 7).
set -euo pipefail
"$(dirname "$0")/load_average.sh"
build=${1:-build/release}
probe="$build/bench/app_run_probe"
counts=${COUNTS:-10000 20000}
runs=${RUNS:-7}
for tool in "$probe" xvfb-run python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (build the release preset)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

summary=$work/summary.txt
: > "$summary"
for count in $counts; do
  python3 - "$work/in$count" "$count" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder)
for i in range(count):
    with open(os.path.join(folder, f"文章{i}.txt"), "w", encoding="utf-8", newline="") as out:
        out.write(f"第{i}篇文章的第一段，讲一件小事。\r\n第二段很短。\r\n")
PY
  echo "== $count files"
  xvfb-run -a env QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 "$probe" "$work/in$count" "$runs" 2>"$work/stderr.txt" \
    | tee "$work/out.txt" || { cat "$work/stderr.txt" >&2; exit 1; }
  awk -v c="$count" '
    /^median window/ { w = $3; wc = $6 }
    /^median headless/ { h = $3; hc = $6 }
    /^ratio/ { r = $5; rc = $7 }
    /^longest/ { g = $(NF - 1) }
    END { printf "%6d files | window %7.1f ms cpu %7.1f | headless %7.1f ms cpu %7.1f | ratio %s wall %s cpu | event loop unasked at most %s ms\n", c, w, wc, h, hc, r, rc, g }' \
    "$work/out.txt" >> "$summary"
  rm -rf "$work/in$count"
done
echo
echo "== summary: medians from the press to the summary"
cat "$summary"
"$(dirname "$0")/load_average.sh"
