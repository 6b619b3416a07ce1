#!/usr/bin/env bash
# Pinyin conversion throughput: our converter beside the npm package pinyin-pro
# on the same generated Chinese text (10 MB of UTF-8 by default).
#
#   bench/pinyin_compare.sh [PINYIN_CLI] [MEGABYTES]
#
# PINYIN_CLI defaults to build/release/bench/pinyin_cli (build the release preset first).
set -euo pipefail
"$(dirname "$0")/load_average.sh"
cd "$(dirname "$0")/.."

cli=${1:-build/release/bench/pinyin_cli}
megabytes=${2:-10}
[ -x "$cli" ] || { echo "no benchmark program at $cli" >&2; exit 1; }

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
const fs = require("fs");
const { pinyin } = require("pinyin-pro");
const file = process.argv[2];
const runs = Number(process.argv[3] || 3);
const text = fs.readFileSync(file, "utf8");
const bytes = fs.statSync(file).size;
pinyin("预热", { toneType: "none", separator: "" });
let best = Infinity;
let length = 0;
for (let run = 0; run < runs; ++run) {
  const start = process.hrtime.bigint();
  const result = pinyin(text, { toneType: "none", separator: "", v: true });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  best = Math.min(best, seconds);
  length = result.length;
}
console.error(`pinyin-pro: ${(bytes / 1e6).toFixed(1)} MB -> ${length} code units, best of ${runs} runs ${best.toFixed(4)} s`);
console.log((bytes / 1e6 / best).toFixed(2));
JS

ours=$("$cli" "$work/corpus.txt" 5)
peer=$(NODE_PATH="$work/node_modules" node --max-old-space-size=8192 "$work/peer.js" "$work/corpus.txt" 3)
echo "lumaset:    $ours MB/s"
echo "pinyin-pro: $peer MB/s"
awk -v a="$ours" -v b="$peer" 'BEGIN { printf "ratio:      %.1fx\n", a / b }'
