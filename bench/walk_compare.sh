#!/usr/bin/env bash
# A whole recursive aggregation run (遍历子目录, one batch per folder, titles by
# file name) over FOLDERS folders of FILES small UTF-8 articles, by this tree's
# release build beside the same program built at an older commit OLD of this
# repository, taking turns run by run in one sitting: the medians and bests of
# their CPU time (user + system) with the ratio new / old, the calls that look
# at files and links of one run of each under strace, in all and per folder
# walked, and a check that both wrote FOLDERS outputs with the same bytes.
#
#   bench/walk_compare.sh
# Builds walk_cli with the release preset here and in a temporary worktree
# checked out at OLD (which gets bench/walk_cli.cpp and its CMake lines from
# here), and takes the worktree away at the end.
# Environment: OLD (default de74951), RUNS (runs of each, default 9), FOLDERS
# (default 2000), FILES (articles per folder, default 10), FILE_KB (default 2).
set -euo pipefail
"$(dirname "$0")/load_average.sh"

root=$(cd "$(dirname "$0")/.." && pwd)
old=${OLD:-de74951}
runs=${RUNS:-9}
folders=${FOLDERS:-2000}
files=${FILES:-10}
file_kb=${FILE_KB:-2}
syscalls=readlink,readlinkat,newfstatat,stat,lstat,fstat,statx

for tool in cmake git python3 strace diff; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (run scripts/install-deps)" >&2; exit 1; }
done

work=$(mktemp -d)
old_tree=$work/old-tree
cleanup() {
  [ ! -d "$old_tree" ] || git -C "$root" worktree remove --force "$old_tree"
  rm -rf "$work"
}
trap cleanup EXIT

# Only walk_cli, with the release preset of the tree at $1.
build() {
  (cd "$1" && { [ -f build/release/CMakeCache.txt ] || cmake --preset release; } \
    && cmake --build --preset release -j 3 --target walk_cli) > "$work/build.log" 2>&1 \
    || { cat "$work/build.log" >&2; exit 1; }
}

old_commit=$(git -C "$root" rev-parse --short "$old^{commit}")
new_commit=$(git -C "$root" rev-parse --short HEAD)
echo "building walk_cli here ($new_commit and what is not committed) and at $old_commit"
build "$root"
git -C "$root" worktree add --quiet --detach "$old_tree" "$old_commit"
cp "$root/bench/walk_cli.cpp" "$old_tree/bench/"
# An older commit that has walk_cli already keeps its own lines for it.
grep -q '^add_executable(walk_cli ' "$old_tree/bench/CMakeLists.txt" \
  || grep -E '^(add_executable|target_link_libraries)\(walk_cli ' "$root/bench/CMakeLists.txt" >> "$old_tree/bench/CMakeLists.txt"
build "$old_tree"
new_cli=$root/build/release/bench/walk_cli
old_cli=$old_tree/build/release/bench/walk_cli

# Folders of articles of HTML paragraphs of Chinese sentences with some Latin
# text and numbers, each about FILE_KB kilobytes, always the same corpus.
python3 "$root/bench/make_articles.py" "$work/in" "$files" "$file_kb" "$folders"
megabytes=$(du -sm --apparent-size "$work/in" | cut -f1)
echo "input: $folders folders of $files articles, $megabytes MB of UTF-8"

# The results go beside the dropped folder; every run starts without them.
results=$work/聚合结果
echo "== $runs runs of each, taking turns"
python3 "$root/bench/alternate_runs.py" --runs "$runs" --prepare "rm -rf '$results'" \
  --export-csv "$work/times.csv" --export-runs "$work/runs.csv" \
  -n old "'$old_cli' '$work/in' $folders" -n new "'$new_cli' '$work/in' $folders"
python3 - "$work/runs.csv" "$old_commit" "$new_commit" <<'PY'
import csv, statistics, sys
cpu, wall = {}, {}
for row in csv.DictReader(open(sys.argv[1])):
    cpu.setdefault(row["command"], []).append(float(row["user"]) + float(row["system"]))
    wall.setdefault(row["command"], []).append(float(row["wall"]))
labels = {"old": sys.argv[2], "new": sys.argv[3]}
for name in ("old", "new"):
    print(f"{name} ({labels[name]}): cpu median {statistics.median(cpu[name]) * 1000:8.1f} ms, "
          f"best {min(cpu[name]) * 1000:8.1f} ms; wall median {statistics.median(wall[name]) * 1000:8.1f} ms")
print(f"ratio new / old: cpu median {statistics.median(cpu['new']) / statistics.median(cpu['old']):.3f}, "
      f"best {min(cpu['new']) / min(cpu['old']):.3f}, "
      f"wall median {statistics.median(wall['new']) / statistics.median(wall['old']):.3f} (below 1: new is faster)")
PY

# One run of each under strace, whose results are then compared. A real path
# is made by reading every component of it as a link, so those counts grow
# with the depth of the temporary folder: compare them within one sitting.
for name in old new; do
  cli=${name}_cli
  rm -rf "$results"
  strace -f -c -o "$work/strace-$name.txt" -e trace="$syscalls" "${!cli}" "$work/in" "$folders" \
    > /dev/null 2> "$work/stderr-$name.txt" || { cat "$work/stderr-$name.txt" >&2; exit 1; }
  mv "$results" "$work/results-$name"
done
echo "== calls under strace -f, one run of each ($((folders + 1)) folders walked, the top one with them)"
python3 - "$work/strace-old.txt" "$work/strace-new.txt" "$((folders + 1))" "$syscalls" <<'PY'
import sys
walked, names = int(sys.argv[3]), sys.argv[4].split(",")
def calls(path):
    counts = {}
    for line in open(path):
        fields = line.split()
        # "% time seconds usecs/call calls [errors] syscall", then a "total" row.
        if len(fields) >= 5 and fields[3].isdigit():
            counts[fields[-1]] = int(fields[3])
    return counts
old, new = calls(sys.argv[1]), calls(sys.argv[2])
print(f"{'call':<12} {'old':>10} {'new':>10} {'old/folder':>11} {'new/folder':>11}")
for name in names + ["total"]:
    o, n = old.get(name, 0), new.get(name, 0)
    if o or n or name == "total":
        print(f"{name:<12} {o:>10} {n:>10} {o / walked:>11.2f} {n / walked:>11.2f}")
PY

for name in old new; do
  written=$(find "$work/results-$name" -type f | wc -l)
  [ "$written" -eq "$folders" ] || { echo "outputs of $name: $written, not $folders" >&2; exit 1; }
done
if diff -r "$work/results-old" "$work/results-new" > "$work/diff.txt"; then
  echo "outputs: $folders of each, the same bytes"
else
  head -20 "$work/diff.txt" >&2
  echo "outputs: DIFFER between old and new" >&2
  exit 1
fi
"$(dirname "$0")/load_average.sh"
