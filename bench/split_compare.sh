#!/usr/bin/env bash
# Splits generated article text with the split engine (bench/split_cli) side
# by side with coreutils and iconv on the same files, taking turns run by run
# (alternate_runs.py), and prints medians, ratios and our peak memory
# (/usr/bin/time -v):
#   - UTF-8 text by size and by characters (parts in UTF-8) against split -b
#     with the byte size that gives the same number of parts, encoding named
#     and detected;
#   - UTF-8 text by lines against split -l, named and detected, with lines
#     ended by CR LF and by LF alone;
#   - the CPU time (user + system) of each split whose encoding is detected
#     against the same split with the encoding named, in the same runs;
#   - raw bytes by size and by number of parts against split -b and split -n;
#   - GBK and UTF-16 text to UTF-8 parts against iconv of the whole file
#     (GBK detected, and named beside it);
#   - splitting by size at every size of CURVE (time and memory per size).
# Each of our outputs is checked against the peer's or against the input.
# Needs the release build:
#   cmake --preset release && cmake --build --preset release
# Environment: SIZE_MB (default 1024), CURVE (sizes in MB, default
# "100 1024 4096"; a size the disk cannot hold is left out), CURVE_RUNS
# (default 3), PART_MB (default
# 20), LINES (lines per part, default 100000), RUNS (default 5), WORK (folder
# for the generated files, default a new one below /tmp, removed at the end),
# CLI (the split program).
set -euo pipefail
"$(dirname "$0")/load_average.sh"

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
cli=${CLI:-$root/build/release/bench/split_cli}
size_mb=${SIZE_MB:-1024}
curve=${CURVE:-100 1024 4096}
part_mb=${PART_MB:-20}
lines=${LINES:-100000}
runs=${RUNS:-5}

for tool in "$cli" split iconv python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (build release, run scripts/install-deps)" >&2; exit 1; }
done

work=${WORK:-$(mktemp -d /tmp/split_compare.XXXXXX)}
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
table=$work/table.txt
memory=$work/memory.txt
: > "$table"
: > "$memory"
detection_table=$work/detection.txt
: > "$detection_table"

part_bytes=$((part_mb * 1024 * 1024))
# "大小" counts bytes of UTF-16 text, two per character.
size_amount=$part_bytes

# Our peak memory for one run of the arguments, in MB, appended to the memory table.
peak_memory() {
  local label=$1
  shift
  rm -rf "$(dirname "$1")/分割结果"
  /usr/bin/time -v "$cli" "$@" 2> "$work/time.txt" >/dev/null || { cat "$work/time.txt" >&2; exit 1; }
  awk -F': ' -v l="$label" '/Maximum resident set size/ { printf "%-34s | %7.1f MB\n", l, $2 / 1024 }' "$work/time.txt" >> "$memory"
}

parts_of() { find "$1/分割结果" -type f | sort -V; }
count_parts() { find "$1/分割结果" -type f | wc -l; }

# Both commands side by side; the peer is named by its tool.
compare() {
  local label=$1 peer=$2 ours_cmd=$3 peer_cmd=$4 prepare=$5
  echo "== $label"
  "$here/alternate_runs.py" --warmup 1 --runs "$runs" --export-csv "$work/times.csv" --prepare "$prepare" \
    -n lumaset "$ours_cmd" -n "$peer" "$peer_cmd"
  "$here/report_medians.sh" "$work/times.csv" "$peer" "$label" "$table"
}

# Our split with the encoding detected and with it named, beside the peer,
# all in the same runs: a row against the peer for each, and the detected
# one against the named one (whose CPU ratio is what detection costs).
compare_detected() {
  local label=$1 peer=$2 detected_cmd=$3 named_cmd=$4 peer_cmd=$5 prepare=$6
  echo "== $label, detected and named"
  "$here/alternate_runs.py" --warmup 1 --runs "$runs" --export-csv "$work/times.csv" --prepare "$prepare" \
    -n lumaset "$detected_cmd" -n named "$named_cmd" -n "$peer" "$peer_cmd"
  awk -F, -v OFS=, '$1 != "lumaset" { if ($1 == "named") $1 = "lumaset"; print }' "$work/times.csv" > "$work/named.csv"
  "$here/report_medians.sh" "$work/named.csv" "$peer" "$label, named" "$table"
  "$here/report_medians.sh" "$work/times.csv" "$peer" "$label, detected" "$table"
  "$here/report_medians.sh" "$work/times.csv" named "$label, detected / named" "$detection_table"
}

same_bytes() {
  local label=$1 expected=$2
  shift 2
  if cmp -s "$expected" <(cat "$@"); then echo "outputs: $label same bytes"; else echo "outputs: $label DIFFER" >&2; exit 1; fi
}

# Text sources: UTF-8, and the same text in GBK and UTF-16 of about the same size.
mkdir -p "$work/utf8" "$work/gbk" "$work/utf16" "$work/peer"
utf8=$work/utf8/articles.txt
"$here/make_article_text.sh" "$size_mb" > "$utf8"
gbk_mb=$((size_mb * 4 / 3))
"$here/make_article_text.sh" "$gbk_mb" | iconv -f UTF-8 -t GBK > "$work/gbk/articles.txt"
"$here/make_article_text.sh" "$((size_mb * 16 / 15))" | iconv -f UTF-8 -t UTF-16LE > "$work/utf16/articles.txt"
bytes=$(stat -c %s "$utf8")
echo "input: $((bytes / 1048576)) MB of UTF-8 text, $(( $(stat -c %s "$work/gbk/articles.txt") / 1048576 )) MB GBK, $(( $(stat -c %s "$work/utf16/articles.txt") / 1048576 )) MB UTF-16"

# Before each run the outputs of the last one go and the disk catches up, so
# that no run pays for the writing of the one before.
clean="rm -rf '$work/utf8/分割结果' '$work/gbk/分割结果' '$work/utf16/分割结果' '$work/peer'; mkdir -p '$work/peer'; sync"

# By size: split -b gets the byte size that gives as many parts.
rm -rf "$work/utf8/分割结果"
"$cli" "$utf8" size "$size_amount" UTF-8 UTF-8 2>/dev/null
ours_parts=$(count_parts "$work/utf8")
same_bytes "by size" "$utf8" $(parts_of "$work/utf8")
rm -rf "$work/utf8/分割结果"
"$cli" "$utf8" size "$size_amount" 2>/dev/null
same_bytes "by size, detected" "$utf8" $(parts_of "$work/utf8")
peer_bytes=$(( (bytes + ours_parts - 1) / ours_parts ))
echo "by size: $ours_parts parts; split -b $peer_bytes gives as many"
compare_detected "UTF-8 by size" split "'$cli' '$utf8' size $size_amount" "'$cli' '$utf8' size $size_amount UTF-8 UTF-8" \
  "split -b $peer_bytes '$utf8' '$work/peer/p_'" "$clean"
peak_memory "UTF-8 by size" "$utf8" size "$size_amount"

chars=$((size_amount / 2))
rm -rf "$work/utf8/分割结果"
"$cli" "$utf8" chars "$chars" UTF-8 UTF-8 2>/dev/null
same_bytes "by characters" "$utf8" $(parts_of "$work/utf8")
rm -rf "$work/utf8/分割结果"
"$cli" "$utf8" chars "$chars" 2>/dev/null
same_bytes "by characters, detected" "$utf8" $(parts_of "$work/utf8")
compare_detected "UTF-8 by characters" split "'$cli' '$utf8' chars $chars" "'$cli' '$utf8' chars $chars UTF-8 UTF-8" \
  "split -b $peer_bytes '$utf8' '$work/peer/p_'" "$clean"
peak_memory "UTF-8 by characters" "$utf8" chars "$chars"

# By lines: both cut at the same lines; a part of ours ends without its last CR LF.
rm -rf "$work/utf8/分割结果"
"$cli" "$utf8" lines "$lines" 2>/dev/null
ours_parts=$(count_parts "$work/utf8")
our_bytes=$(find "$work/utf8/分割结果" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
if [ "$our_bytes" -eq $((bytes - 2 * ours_parts)) ]; then echo "outputs: by lines $ours_parts parts, same lines"; else echo "outputs: by lines DIFFER" >&2; exit 1; fi
compare_detected "UTF-8 by lines" split "'$cli' '$utf8' lines $lines" "'$cli' '$utf8' lines $lines UTF-8" \
  "split -l $lines '$utf8' '$work/peer/p_'" "$clean"

# Lines ended by LF alone, as many texts from elsewhere are: the same lines,
# which our parts join with CR LF.
mkdir -p "$work/lf"
lf=$work/lf/articles.txt
tr -d '\r' < "$utf8" > "$lf"
rm -rf "$work/lf/分割结果"
"$cli" "$lf" lines "$lines" UTF-8 2>/dev/null
if { for part in $(parts_of "$work/lf"); do cat "$part"; printf '\n'; done; } | tr -d '\r' | cmp -s - "$lf"; then
  echo "outputs: LF lines by lines $(count_parts "$work/lf") parts, same lines"
else
  echo "outputs: LF lines by lines DIFFER" >&2; exit 1
fi
compare_detected "UTF-8 LF lines by lines" split "'$cli' '$lf' lines $lines" "'$cli' '$lf' lines $lines UTF-8" \
  "split -l $lines '$lf' '$work/peer/p_'" "$clean; rm -rf '$work/lf/分割结果'"
rm -rf "$work/lf"

# By number of parts: the parts joined are the source.
rm -rf "$work/utf8/分割结果"
"$cli" "$utf8" parts 50 UTF-8 UTF-8 2>/dev/null
same_bytes "by parts" "$utf8" $(parts_of "$work/utf8")
rm -rf "$work/utf8/分割结果"
"$cli" "$utf8" parts 50 2>/dev/null
same_bytes "by parts, detected" "$utf8" $(parts_of "$work/utf8")
compare_detected "UTF-8 by parts" split "'$cli' '$utf8' parts 50" "'$cli' '$utf8' parts 50 UTF-8 UTF-8" \
  "split -n 50 '$utf8' '$work/peer/p_'" "$clean"
peak_memory "UTF-8 by lines" "$utf8" lines "$lines"

# Raw bytes.
rm -rf "$work/utf8/分割结果"
"$cli" "$utf8" raw-size "$part_bytes" 2>/dev/null
same_bytes "raw by size" "$utf8" $(parts_of "$work/utf8")
compare "raw by size" split "'$cli' '$utf8' raw-size $part_bytes" "split -b $part_bytes '$utf8' '$work/peer/p_'" "$clean"
peak_memory "raw by size" "$utf8" raw-size "$part_bytes"
compare "raw by parts" split "'$cli' '$utf8' raw-parts 50" "split -n 50 '$utf8' '$work/peer/p_'" "$clean"
peak_memory "raw by parts" "$utf8" raw-parts 50

# Other encodings to UTF-8 parts, against iconv of the whole file into one.
# GBK is detected; UTF-16 without a mark is named, as detection would not find it.
for source in gbk utf16; do
  file=$work/$source/articles.txt
  from=$([ "$source" = gbk ] && echo GBK || echo UTF-16LE)
  named=$([ "$source" = gbk ] && echo "" || echo UTF-16)
  rm -rf "$work/$source/分割结果"
  "$cli" "$file" size "$size_amount" "$named" UTF-8 2>/dev/null
  iconv -f "$from" -t UTF-8 "$file" > "$work/converted.txt"
  same_bytes "$source to UTF-8" "$work/converted.txt" $(parts_of "$work/$source")
  if [ "$source" = gbk ]; then
    rm -rf "$work/$source/分割结果"
    "$cli" "$file" size "$size_amount" GBK UTF-8 2>/dev/null
    same_bytes "$source to UTF-8, named" "$work/converted.txt" $(parts_of "$work/$source")
  fi
  rm -f "$work/converted.txt"
  if [ "$source" = gbk ]; then
    compare_detected "gbk to UTF-8 by size" iconv "'$cli' '$file' size $size_amount '' UTF-8" \
      "'$cli' '$file' size $size_amount GBK UTF-8" "iconv -f $from -t UTF-8 '$file' -o '$work/peer/converted.txt'" "$clean"
  else
    compare "$source to UTF-8 by size" iconv "'$cli' '$file' size $size_amount '$named' UTF-8" \
      "iconv -f $from -t UTF-8 '$file' -o '$work/peer/converted.txt'" "$clean"
  fi
  peak_memory "$source to UTF-8 by size" "$file" size "$size_amount" "$named" UTF-8
done
rm -rf "$work/gbk" "$work/utf16"

# The curve: splitting by size at each size beside split -b, medians of
# CURVE_RUNS runs each (a single run of a few GB varies by 2x with the
# system's writing back), and our peak memory.
echo "== by size, UTF-8 named, time and peak memory by input size"
curve_table=$work/curve.txt
: > "$curve_table"
curve_runs=${CURVE_RUNS:-3}
for mb in $curve; do
  free_mb=$(df -Pm "$work" | awk 'NR == 2 { print $4 }')
  if [ $((mb * 3 + 1024)) -gt "$free_mb" ]; then echo "curve: $mb MB left out, not enough disk"; continue; fi
  mkdir -p "$work/curve"
  "$here/make_article_text.sh" "$mb" > "$work/curve/articles.txt"
  "$here/alternate_runs.py" --warmup 1 --runs "$curve_runs" --export-csv "$work/curve.csv" \
    --prepare "rm -rf '$work/curve/分割结果' '$work/curve/peer'; mkdir -p '$work/curve/peer'; sync" \
    -n lumaset "'$cli' '$work/curve/articles.txt' size $size_amount UTF-8 UTF-8" \
    -n split "split -b $((part_bytes * 3 / 2)) '$work/curve/articles.txt' '$work/curve/peer/x'"
  rm -rf "$work/curve/分割结果" "$work/curve/peer"
  /usr/bin/time -v "$cli" "$work/curve/articles.txt" size "$size_amount" UTF-8 UTF-8 2> "$work/time.txt" >/dev/null
  ours=$(awk -F, '$1 == "lumaset" { print $4 }' "$work/curve.csv")
  peer=$(awk -F, '$1 == "split" { print $4 }' "$work/curve.csv")
  awk -F': ' -v mb="$mb" -v s="$ours" -v peer="$peer" '
    /Maximum resident set size/ { rss = $2 }
    END { printf "%6d MB | %7.2f s | %6.1f MB/s | peak %6.1f MB | split -b %7.2f s | ratio %5.2f\n", mb, s, mb / s, rss / 1024, peer, s / peer }' "$work/time.txt" >> "$curve_table"
  rm -rf "$work/curve"
done

echo
echo "== summary: medians (ms) and ratios"
printf "%-34s | %9s | %-19s | %5s\n" "case" "lumaset" "peer" "ratio"
cat "$table"
echo
echo "== detection: the encoding detected against it named (cpu ratio: what detection costs)"
cat "$detection_table"
echo
echo "== our peak memory (/usr/bin/time -v)"
cat "$memory"
echo
echo "== by size over input sizes"
cat "$curve_table"
