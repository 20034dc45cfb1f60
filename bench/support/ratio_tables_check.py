#!/usr/bin/env python3
"""Runs a benchmark binary with repetitions and checks every ratio of the
tables printed after the runs against the medians printed above them: a
benchmark that times itself ("/manual_time") by the time it gives (the Time
column), any other by its CPU time, over the CPU time of the screen copy
its table names. Usage: ratio_tables_check.py BINARY"""
import re
import subprocess
import sys

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
MEDIAN = re.compile(r"^(\S+)_median\s+([\d.]+) (ns|us|ms|s)\s+([\d.]+) (ns|us|ms|s)\s")
RATIO = re.compile(r"^\s+([\d.]+)x  (\S+)")
WARM = "benchsupport::Memcpy/1920000"
COLD_SMALL = "benchsupport::ColdMemcpy/1920000"
COLD_LARGE = "benchsupport::ColdMemcpy/8294400"
LARGE = "1920x1080/"


def main():
    out = subprocess.run([sys.argv[1], "--benchmark_repetitions=3", "--benchmark_min_time=0",
                          "--benchmark_color=false"], capture_output=True, text=True, check=True).stdout
    own, cpu = {}, {}
    for line in out.splitlines():
        m = MEDIAN.match(line)
        if m:
            own[m[1]] = float(m[2]) * UNITS[m[3]]
            cpu[m[1]] = float(m[4]) * UNITS[m[5]]
    table, checked, faults = None, [], []
    for line in out.splitlines():
        if line.startswith("CPU time against"):
            table = "cold" if "not in cache" in line else "warm"
            continue
        m = RATIO.match(line)
        if not m or not table:
            continue
        name = m[2]
        time = own[name] if name.endswith("/manual_time") else cpu[name]
        ref = WARM if table == "warm" else COLD_LARGE if name.startswith(LARGE) else COLD_SMALL
        want = time / cpu[ref]
        checked.append((table, name))
        if abs(float(m[1]) - want) > 0.03 * want + 0.01:
            faults.append(f"{table} table: {name} printed {m[1]}x, its medians give {want:.2f}x")
    for table in ("warm", "cold"):
        if not any(t == table for t, _ in checked):
            faults.append(f"no ratio in the {table} table")
    if faults:
        print(out)
        print("\n".join(faults))
        return 1
    print(f"{len(checked)} ratios match their medians")
    return 0


if __name__ == "__main__":
    sys.exit(main())
