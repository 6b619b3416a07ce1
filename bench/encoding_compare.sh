#!/usr/bin/env bash
# Reads a UTF-8 article file into text and encodes it to GBK (ReadTextFile +
# EncodeText, output written to a file), side by side with
# `iconv -f UTF-8 -t GBK` on the same file in the same run, and prints both
# medians and their ratio. Needs the release build:
#   cmake --preset release && cmake --build --preset release
# Environment: SIZE_MB (default 100), RUNS (default 10), BENCH (the benchmark program).
set -euo pipefail
"$(dirname "$0")/load_average.sh"

root=$(cd "$(dirname "$0")/.." && pwd)
bench=${BENCH:-$root/build/release/bench/text_encoding_bench}
size_mb=${SIZE_MB:-100}
runs=${RUNS:-10}

for tool in "$bench" iconv hyperfine; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (build release, run scripts/install-deps)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/articles.txt

"$(dirname "$0")/make_article_text.sh" "$size_mb" > "$input"

echo "input: $(du -h "$input" | cut -f1) of UTF-8 text"

hyperfine --style basic --warmup 2 --runs "$runs" --export-csv "$work/times.csv" \
  -n lumaset "LUMASET_BENCH_INPUT='$input' LUMASET_BENCH_OUTPUT='$work/lumaset.gbk' '$bench' --benchmark_filter=^ConvertFileToGbk/" \
  -n iconv "iconv -f UTF-8 -t GBK '$input' -o '$work/iconv.gbk'"

if cmp -s "$work/lumaset.gbk" "$work/iconv.gbk"; then
  echo "outputs: identical ($(du -h "$work/iconv.gbk" | cut -f1) of GBK)"
else
  echo "outputs: DIFFER" >&2
  exit 1
fi

"$(dirname "$0")/report_medians.sh" "$work/times.csv" iconv
