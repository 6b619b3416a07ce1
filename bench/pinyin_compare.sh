#!/usr/bin/env bash
# Pinyin conversion throughput: our converter beside the npm package pinyin-pro
# on the same generated Chinese text (10 MB of UTF-8 by default).
#
#   bench/pinyin_compare.sh [PINYIN_CLI] [MEGABYTES]
#
# PINYIN_CLI defaults to build/release/bench/pinyin_cli (build the release preset first).
# Environment: RUNS (conversions timed inside each program, default 9 for ours
# and 3 for the peer), WHOLE_RUNS (hyperfine runs of each whole program, default 3).
#
# Two views: the conversion alone, timed inside each program (medians of wall
# and CPU time), and each whole program converting the file once under
# hyperfine (medians, with user + system time). CPU time holds when other work
# on the machine stretches the wall time. Inside each program, the previous
# result is freed (ours) or collected (the peer's) before a run starts, and
# ours keeps freed memory in its heap, so that a run does not time faulting in
# a fresh result; the whole programs' one conversion pays those faults, as a
# one-off use does. Our output is checked against the resource tables read
# independently here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/load_average.sh"
cd "$here/.."

cli=${1:-build/release/bench/pinyin_cli}
megabytes=${2:-10}
our_runs=${RUNS:-9}
peer_runs=${RUNS:-3}
whole_runs=${WHOLE_RUNS:-3}
[ -x "$cli" ] || { echo "no benchmark program at $cli" >&2; exit 1; }
for tool in node npm hyperfine python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Text drawn by character frequency from the Unihan readings' frequency counts,
# with punctuation, a little Latin text and line breaks, always the same text.
python3 - "$work/corpus.txt" "$megabytes" <<'PY'
import bz2, random, re, sys
path, megabytes = sys.argv[1], float(sys.argv[2])
characters, weights = [], []
with bz2.open("/usr/share/unicode/Unihan_Readings.txt.bz2", "rt", encoding="utf-8") as source:
    for line in source:
        if "\tkHanyuPinlu\t" in line:
            code, _, value = line.rstrip("\n").split("\t")
            characters.append(chr(int(code[2:], 16)))
            weights.append(sum(int(n) for n in re.findall(r"\((\d+)\)", value)))
rng = random.Random(20240601)
target = int(megabytes * 1_000_000)
pieces, size = [], 0
while size < target:
    sentence = "".join(rng.choices(characters, weights, k=rng.randint(6, 24)))
    if rng.random() < 0.05:
        sentence += " Web 2.0 "
    sentence += rng.choice("，，，。。！？；") + ("\n" if rng.random() < 0.1 else "")
    pieces.append(sentence)
    size += len(sentence.encode("utf-8"))
with open(path, "w", encoding="utf-8") as out:
    out.write("".join(pieces))
PY

npm install --silent --no-audit --no-fund --prefix "$work" pinyin-pro >/dev/null
cat > "$work/peer.js" <<'JS'
// node --expose-gc peer.js FILE [RUNS]: prints the MB/s of the median wall and CPU time.
const fs = require("fs");
const { pinyin } = require("pinyin-pro");
const file = process.argv[2];
const runs = Number(process.argv[3] || 3);
const text = fs.readFileSync(file, "utf8");
const bytes = fs.statSync(file).size;
pinyin("预热", { toneType: "none", separator: "" });
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const wall = [];
const cpu = [];
let result = "";
for (let run = 0; run < runs; ++run) {
  // As our side frees each result before the next run, the previous result
  // is collected here, untimed (node --expose-gc).
  result = "";
  global.gc();
  const start = process.hrtime.bigint();
  const cpuStart = process.cpuUsage();
  result = pinyin(text, { toneType: "none", separator: "", v: true });
  const cpuUsed = process.cpuUsage(cpuStart);
  wall.push(Number(process.hrtime.bigint() - start) / 1e9);
  cpu.push((cpuUsed.user + cpuUsed.system) / 1e6);
}
const length = result.length;
if (length === 0) {
  console.error("pinyin-pro: empty result");
  process.exit(1);
}
console.error(`pinyin-pro: ${(bytes / 1e6).toFixed(1)} MB -> ${length} code units, median of ${runs} runs ` +
  `${median(wall).toFixed(4)} s wall, ${median(cpu).toFixed(4)} s cpu`);
console.log(`${(bytes / 1e6 / median(wall)).toFixed(2)} ${(bytes / 1e6 / median(cpu)).toFixed(2)}`);
JS

ours=$("$cli" "$work/corpus.txt" "$our_runs" "$work/lumaset.txt")
peer=$(NODE_PATH="$work/node_modules" node --expose-gc --max-old-space-size=8192 "$work/peer.js" "$work/corpus.txt" "$peer_runs")
read -r ours_wall ours_cpu <<<"$ours"
read -r peer_wall peer_cpu <<<"$peer"

# Our output, against the resources and the toneless table read here.
python3 - "$work/corpus.txt" "$work/lumaset.txt" <<'PY'
import re, struct, sys
corpus, ours = sys.argv[1], sys.argv[2]
units = open("resources/pinyin/characters.bin", "rb").read()
packed = open("resources/pinyin/readings.bin", "rb").read()
table = open("resources/PinyinSyllables.cpp", encoding="utf-8").read()
toneless = re.findall(r'u"([^"]*)"', table.split("kToneless[] = {")[1].split("};")[0])
readings = {}
for i in range(len(units) // 2):
    (unit,) = struct.unpack_from("<H", units, 2 * i)
    (value,) = struct.unpack_from("<I", packed, 4 * i)
    readings[chr(unit)] = toneless[value & 0xFFFF]
text = open(corpus, encoding="utf-8").read()
expected = "".join(readings.get(ch, ch) for ch in text)
if open(ours, encoding="utf-8").read() != expected:
    sys.exit("lumaset output: WRONG")
print(f"lumaset output: right ({len(expected)} characters)")
PY

echo "conversion alone, MB of input per second (medians):"
echo "  lumaset:    $ours_wall wall, $ours_cpu cpu"
echo "  pinyin-pro: $peer_wall wall, $peer_cpu cpu"
awk -v aw="$ours_wall" -v ac="$ours_cpu" -v bw="$peer_wall" -v bc="$peer_cpu" \
  'BEGIN { printf "  ratio lumaset / pinyin-pro: %.1fx wall, %.1fx cpu\n", aw / bw, ac / bc }'

echo "whole programs reading and converting the file once:"
hyperfine --style basic --warmup 1 --runs "$whole_runs" --export-csv "$work/times.csv" \
  -n lumaset "'$cli' '$work/corpus.txt' 1" \
  -n pinyin-pro "NODE_PATH='$work/node_modules' node --expose-gc --max-old-space-size=8192 '$work/peer.js' '$work/corpus.txt' 1" \
  >/dev/null
"$here/report_medians.sh" "$work/times.csv" pinyin-pro
