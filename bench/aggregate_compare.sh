#!/usr/bin/env bash
# Aggregation of folders of small UTF-8 articles into one batch each (no text
# option, the whole folder per batch) by our engine, side by side with `cat`
# of the same files into one file, in the same run with hyperfine, at every
# number of files of COUNTS; prints the medians, their ratio and our peak
# memory (/usr/bin/time -v) for each, and one run with every text option on,
# under /usr/bin/time -v, for its throughput and peak memory (which must not
# grow with the number of files in the batch).
# Needs the release build:
#   cmake --preset release && cmake --build --preset release
# Environment: COUNTS (numbers of files, default "1000 10000 100000"), FILE_KB
# (default 10; fractions such as 1.2 too), RUNS (default 5), CLI (the aggregation program).
set -euo pipefail
"$(dirname "$0")/load_average.sh"

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${CLI:-$root/build/release/bench/aggregate_cli}
counts=${COUNTS:-1000 10000 100000}
files=$(echo $counts | tr ' ' '\n' | sort -n | tail -1)
file_kb=${FILE_KB:-10}
runs=${RUNS:-5}

for tool in "$cli" cat xargs hyperfine python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (build release, run scripts/install-deps)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Articles of HTML paragraphs of Chinese sentences with some Latin text and
# numbers, each about FILE_KB kilobytes, always the same corpus.
generate() {
  python3 "$root/bench/make_articles.py" "$1" "$2" "$file_kb"
}

generate "$work/in" "$files"
megabytes=$(du -sm --apparent-size "$work/in" | cut -f1)
echo "input: $files files, $megabytes MB of UTF-8 articles"

# Every text option: throughput and peak memory.
measure() {
  local folder=$1 label=$2
  rm -rf "$folder/聚合结果"
  /usr/bin/time -v "$cli" "$folder" --all 2> "$work/time.txt" >/dev/null || { cat "$work/time.txt" >&2; exit 1; }
  # One batch of every article: its navigation block has an entry for each.
  local entries
  entries=$(grep -ao '<p>[0-9]*、<a href="#' "$folder/聚合结果/"* | wc -l)
  [ "$entries" -eq "$3" ] || { echo "every option, $label: $entries navigation entries, not $3" >&2; exit 1; }
  local size seconds rss
  size=$(du -sm --apparent-size --exclude=聚合结果 "$folder" | cut -f1)
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$work/time.txt")
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
  awk -v l="$label" -v m="$size" -v s="$seconds" -v r="$rss" \
    'BEGIN { printf "every option, %s: %d MB in %.2f s = %.1f MB/s, peak memory %.1f MB\n", l, m, s, m / s, r / 1024 }'
}

summary=$work/summary.txt
: > "$summary"
find "$work/in" -maxdepth 1 -name '*.txt' -print0 | sort -z > "$work/all.list"
for count in $counts; do
  # The first COUNT articles, linked into a folder of their own.
  folder=$work/in$count
  mkdir -p "$folder"
  head -z -n "$count" "$work/all.list" | xargs -0 ln -t "$folder/"
  # cat takes the same files in the same order from a list, as a command line cannot hold them all.
  find "$folder" -maxdepth 1 -name '*.txt' -print0 | sort -z > "$work/list$count"
  echo "== $count files"
  hyperfine --style basic --warmup 1 --runs "$runs" --export-csv "$work/times.csv" \
    --prepare "rm -rf '$folder/聚合结果' '$work/cat.out'" \
    -n cat "xargs -0 -a '$work/list$count' cat > '$work/cat.out'" \
    -n lumaset "'$cli' '$folder'" >/dev/null
  xargs -0 -a "$work/list$count" cat > "$work/cat.out"
  if cmp -s "$work/cat.out" "$folder/聚合结果/"*; then echo "outputs: same bytes as cat"; else echo "outputs: DIFFER from cat" >&2; exit 1; fi
  "$(dirname "$0")/report_medians.sh" "$work/times.csv" cat "$count files" "$summary"
  rm -rf "$folder/聚合结果"
  /usr/bin/time -v "$cli" "$folder" 2> "$work/time.txt" >/dev/null
  awk -F': ' -v c="$count" '/Maximum resident set size/ { printf "%-34s | peak memory %6.1f MB\n", c " files", $2 / 1024 }' "$work/time.txt" >> "$summary"
  rm -rf "$folder/聚合结果" "$work/cat.out"
  measure "$folder" "$count files" "$count" >> "$summary"
  rm -rf "$folder/聚合结果"
done

echo
echo "== summary: medians (ms), ratios and peak memory"
cat "$summary"
