#!/usr/bin/env bash
# Prints the load average when a comparison starts: a busy machine stretches
# wall times, so a reader needs it to weigh the figures that follow.
echo "load average at start (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
