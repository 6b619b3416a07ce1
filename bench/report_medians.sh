#!/usr/bin/env bash
# Prints the medians of "lumaset" and of the peer from a hyperfine CSV export
# (command,mean,stddev,median,user,system,min,max in seconds) and their ratio.
# With a LABEL, also appends one row "LABEL | lumaset | peer | ratio" to the
# file TABLE (when given), for a summary at the end of a longer comparison.
# Usage: report_medians.sh TIMES.csv PEER-NAME [LABEL [TABLE]]
set -euo pipefail
awk -F, -v peer_name="$2" -v label="${3:-}" -v table="${4:-}" '
  $1 == "lumaset" { ours = $4 }
  $1 == peer_name { peer = $4 }
  END {
    printf "median lumaset: %.1f ms\n", ours * 1000
    printf "median %s: %.1f ms\n", peer_name, peer * 1000
    printf "ratio lumaset / %s: %.2f (below 1: lumaset is faster)\n", peer_name, ours / peer
    if (label != "" && table != "")
      printf "%-34s | %9.0f | %-9s %9.0f | %5.2f\n", label, ours * 1000, peer_name, peer * 1000, ours / peer >> table
  }' "$1"
