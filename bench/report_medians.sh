#!/usr/bin/env bash
# Prints the medians of "lumaset" and of the peer from a hyperfine CSV export
# (command,mean,stddev,median,user,system,min,max in seconds) and their ratio.
# Usage: report_medians.sh TIMES.csv PEER-NAME
set -euo pipefail
awk -F, -v peer_name="$2" '
  $1 == "lumaset" { ours = $4 }
  $1 == peer_name { peer = $4 }
  END {
    printf "median lumaset: %.1f ms\n", ours * 1000
    printf "median %s: %.1f ms\n", peer_name, peer * 1000
    printf "ratio lumaset / %s: %.2f (below 1: lumaset is faster)\n", peer_name, ours / peer
  }' "$1"
