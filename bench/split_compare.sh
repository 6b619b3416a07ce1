#!/usr/bin/env bash
# Splits a generated UTF-8 article file by lines with the split engine
# (bench/split_cli: encoding detected, parts written in the encoding read)
# side by side with `split -l` at the same line count, in the same run, and
# prints both medians and their ratio. Needs the release build:
#   cmake --preset release && cmake --build --preset release
# Environment: SIZE_MB (default 500), LINES (lines per part, default 10000),
# RUNS (default 5), CLI (the split program).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${CLI:-$root/build/release/bench/split_cli}
size_mb=${SIZE_MB:-500}
lines=${LINES:-10000}
runs=${RUNS:-5}

for tool in "$cli" split hyperfine; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (build release, run scripts/install-deps)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/split"
input=$work/in/articles.txt

"$(dirname "$0")/make_article_text.sh" "$size_mb" > "$input"

echo "input: $(du -h "$input" | cut -f1) of UTF-8 text, $(wc -l < "$input") lines, $lines lines per part"

hyperfine --style basic --warmup 1 --runs "$runs" --export-csv "$work/times.csv" \
  --prepare "rm -rf '$work/in/分割结果'" --prepare "rm -rf '$work/split'; mkdir -p '$work/split'" \
  -n lumaset "'$cli' '$input' $lines" \
  -n split "split -l $lines '$input' '$work/split/part_'"

# Both cut at the same lines; a part of ours ends without its last CR LF.
ours=$(find "$work/in/分割结果" -type f | wc -l)
theirs=$(find "$work/split" -type f | wc -l)
our_bytes=$(find "$work/in/分割结果" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
input_bytes=$(stat -c %s "$input")
if [ "$ours" -eq "$theirs" ] && [ "$our_bytes" -eq $((input_bytes - 2 * ours)) ]; then
  echo "outputs: $ours parts each, same lines"
else
  echo "outputs: DIFFER ($ours parts of $our_bytes bytes, $theirs parts from split)" >&2
  exit 1
fi

"$(dirname "$0")/report_medians.sh" "$work/times.csv" split
