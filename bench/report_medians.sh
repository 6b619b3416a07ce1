#!/usr/bin/env bash
# Prints the medians of "lumaset" and of the peer from a hyperfine CSV export
# (command,mean,stddev,median,user,system,min,max in seconds), their ratio, and
# the mean CPU time (user + system) of each with its ratio: CPU time holds when
# other work on the machine stretches the wall time.
# With a LABEL, also appends one row
# "LABEL | lumaset | peer | ratio | cpu lumaset | cpu peer | cpu ratio" to the
# file TABLE (when given), for a summary at the end of a longer comparison.
# Usage: report_medians.sh TIMES.csv PEER-NAME [LABEL [TABLE]]
set -euo pipefail
awk -F, -v peer_name="$2" -v label="${3:-}" -v table="${4:-}" '
  $1 == "lumaset" { ours = $4; ours_cpu = $5 + $6 }
  $1 == peer_name { peer = $4; peer_cpu = $5 + $6 }
  END {
    printf "median lumaset: %.1f ms (cpu %.1f ms)\n", ours * 1000, ours_cpu * 1000
    printf "median %s: %.1f ms (cpu %.1f ms)\n", peer_name, peer * 1000, peer_cpu * 1000
    printf "ratio lumaset / %s: %.2f wall, %.2f cpu (below 1: lumaset is faster)\n", peer_name, ours / peer, ours_cpu / peer_cpu
    if (label != "" && table != "")
      printf "%-34s | %9.0f | %-9s %9.0f | %5.2f | cpu %9.0f | %9.0f | %5.2f\n", label, ours * 1000, peer_name, peer * 1000, ours / peer, ours_cpu * 1000, peer_cpu * 1000, ours_cpu / peer_cpu >> table
  }' "$1"
