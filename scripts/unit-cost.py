#!/usr/bin/env python3
# Compiler launcher (CAIRN_MEASURE_UNITS): runs the compile it is given and appends the unit's
# peak memory and processor time to unit_costs.tsv in the build folder, where
# scripts/build-report.sh reads them. Ninja's log has each unit's time but nothing of its
# memory, and a unit's memory is what limits how many compilers a machine can run at once.
#   peak MiB <TAB> processor seconds <TAB> object
import os
import subprocess
import sys

command = sys.argv[1:]
if not command:
    sys.exit("unit-cost.py: no command to run")
try:
    child = subprocess.Popen(command)
except OSError as e:
    sys.exit(f"unit-cost.py: cannot run {command[0]}: {e}")
# The compiler driver waits for the compiler proper, so the driver's peak covers it.
_, status, usage = os.wait4(child.pid, 0)
code = os.waitstatus_to_exitcode(status)
if code == 0 and "-o" in command[:-1]:
    output = command[command.index("-o") + 1]
    line = f"{usage.ru_maxrss // 1024}\t{usage.ru_utime + usage.ru_stime:.1f}\t{output}\n"
    # One short write to a file opened for appending: lines of parallel compiles do not mix.
    with open("unit_costs.tsv", "a") as log:
        log.write(line)
sys.exit(code)
