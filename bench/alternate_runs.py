#!/usr/bin/env python3
"""Times commands side by side in turns, the way hyperfine times them one
after the other, and writes the same CSV export (command, mean, stddev,
median, user, system, min, max in seconds).

Taking turns matters where a machine's state drifts during a comparison (file
writeback, memory handed back to a virtual machine's host): each command of
a round meets the same state, where hyperfine gives each its own stretch of
time. The order of the commands turns every round, so none always comes first.

Every run is preceded by the PREPARE command. Commands run through /bin/sh;
the median cost of the shell alone is taken off the times, as hyperfine does.
With --export-runs, every run's own times (command, run, wall, user, system in
seconds) go to a second CSV file, for medians and bests of the CPU time.

Usage: alternate_runs.py --runs N [--warmup N] [--prepare CMD] --export-csv FILE [--export-runs FILE]
                         -n NAME CMD [-n NAME CMD ...]
"""
import argparse
import csv
import os
import statistics
import subprocess
import sys
import time


def run(command, prepare):
    if prepare:
        subprocess.run(["/bin/sh", "-c", prepare], check=True, stdout=subprocess.DEVNULL)
    start = time.perf_counter()
    child = subprocess.Popen(["/bin/sh", "-c", command], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"command failed ({status}): {command}")
    return wall, usage.ru_utime, usage.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, required=True)
    parser.add_argument("--warmup", type=int, default=1)
    parser.add_argument("--prepare", default="")
    parser.add_argument("--export-csv", required=True)
    parser.add_argument("--export-runs")
    parser.add_argument("-n", nargs=2, action="append", metavar=("NAME", "COMMAND"), required=True)
    args = parser.parse_args()
    commands = args.n

    alone = [run("true", "") for _ in range(20)]
    shell = [statistics.median(times[i] for times in alone) for i in range(3)]
    for _ in range(args.warmup):
        for _, command in commands:
            run(command, args.prepare)
    times = {name: [] for name, _ in commands}
    for round_number in range(args.runs):
        shift = round_number % len(commands)
        for name, command in commands[shift:] + commands[:shift]:
            times[name].append(run(command, args.prepare))

    with open(args.export_csv, "w", newline="") as out:
        writer = csv.writer(out)
        writer.writerow(["command", "mean", "stddev", "median", "user", "system", "min", "max"])
        for name, _ in commands:
            walls, users, systems = ([max(run_times[i] - shell[i], 0.0) for run_times in times[name]] for i in range(3))
            writer.writerow([name, statistics.mean(walls), statistics.pstdev(walls), statistics.median(walls),
                             statistics.mean(users), statistics.mean(systems), min(walls), max(walls)])
    if args.export_runs:
        with open(args.export_runs, "w", newline="") as out:
            writer = csv.writer(out)
            writer.writerow(["command", "run", "wall", "user", "system"])
            for name, _ in commands:
                for number, run_times in enumerate(times[name], 1):
                    writer.writerow([name, number] + [max(run_times[i] - shell[i], 0.0) for i in range(3)])


if __name__ == "__main__":
    main()
