#!/usr/bin/env bash
# Reads a UTF-8 article file into text and encodes it to GBK (ReadTextFile +
# EncodeText, output written to a file), side by side with
# `iconv -f UTF-8 -t GBK` on the same file in the same run, and prints both
# medians and their ratio. Needs the release build:
#   cmake --preset release && cmake --build --preset release
# Environment: SIZE_MB (default 100), RUNS (default 10), BENCH (the benchmark program).
set -euo pipefail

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

# Whole lines of Chinese article text with Latin letters, digits and CR LF,
# up to the size; every character has a GBK form that both sides agree on.
LC_ALL=C awk -v limit=$((size_mb * 1024 * 1024)) 'BEGIN {
  line[0] = "第一章　春天的故事，从这里开始。我们在城市的边缘找到了一片安静的土地。"
  line[1] = "据统计，2023 年全国共有 1234 家企业参与了“数字中国”项目（Digital China）。"
  line[2] = "他说：“今天天气很好，我们去公园散步吧！”她笑着点了点头，没有回答。"
  line[3] = "Linux 系统下的文本处理工具，支持 UTF-8、GBK 与 UTF-16 三种编码。"
  line[4] = "　　山重水复疑无路，柳暗花明又一村。箫鼓追随春社近，衣冠简朴古风存。"
  for (i = 0; total < limit; i++) {
    text = line[i % 5] i
    printf "%s\r\n", text
    total += length(text) + 2
  }
}' > "$input"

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
