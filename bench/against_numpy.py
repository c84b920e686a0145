#!/usr/bin/env python3
"""The whole run of tirlan-batch against the numpy script of the same run, for
the linear, the sine and the arctg/ln/sqrt study, on one thread and on all,
on the exact engine and on the vector engine ("/vec").

    against_numpy.py TIRLAN_BATCH REPO ROUNDS [STEPS REALIZATIONS]

Each round runs every study's three programs once, in an order shuffled per
round, so that the machine's drift (here about 15 % from process to process)
falls on all of them alike; a ratio is taken within each round and the median
of the rounds is printed. The workbench's time is its whole process (start,
compiling, output); the numpy script's is its computation alone. The peak
memory is the workbench process's largest resident set.
"""

import os
import random
import statistics
import subprocess
import sys
import time

STUDIES = [
    ("linear", "Examples/linear-gaussian.sfd", []),
    ("sine", "Examples/nonlinear-sine.sfd", []),
    ("arctg", "bench/studies/arctg-ln-sqrt.sfd", []),
]
# The same studies on the vector engine, against numpy's run of the name before "/".
STUDIES += [(name + "/vec", study, ["--engine", "vector"]) for name, study, _ in STUDIES]


def run_workbench(batch, study, options, steps, realizations, threads):
    command = [batch, study, "--steps", str(steps), "--iterations", str(realizations), "--seed", "1",
               "--threads", str(threads)] + options
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(command)} failed")
    return seconds, usage.ru_maxrss / 1024


def run_numpy(script, name, steps, realizations):
    out = subprocess.run([sys.executable, script, name, str(steps), str(realizations)], check=True,
                         capture_output=True, text=True)
    return float(out.stdout.split()[0])


def main():
    batch, repo, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    steps, realizations = (int(sys.argv[4]), int(sys.argv[5])) if len(sys.argv) > 5 else (100, 30000)
    script = os.path.join(repo, "bench", "numpy_run.py")
    cores = len(os.sched_getaffinity(0))
    kinds = ["numpy", 1, cores]
    times = {(name, kind): [] for name, *_ in STUDIES for kind in kinds}
    peak = {(name, kind): 0.0 for name, *_ in STUDIES for kind in kinds[1:]}
    for _ in range(rounds):
        for name, study, options in STUDIES:
            order = kinds[:]
            random.shuffle(order)
            for kind in order:
                if kind == "numpy":
                    times[name, kind].append(run_numpy(script, name.split("/")[0], steps, realizations))
                else:
                    seconds, mib = run_workbench(batch, os.path.join(repo, study), options, steps, realizations,
                                                 kind)
                    times[name, kind].append(seconds)
                    peak[name, kind] = max(peak[name, kind], mib)

    print(f"whole run against numpy, N = {steps}, R = {realizations}, {rounds} rounds, medians "
          f"(ratio: numpy time / workbench time within a round); peak goal 8*2*N*R = "
          f"{16 * steps * realizations / 2**20:.0f} MiB plus the program")
    print(f"{'study':10} {'numpy s':>8} {'1 thr s':>8} {'ratio':>6} {f'{cores} thr s':>9} {'ratio':>6}"
          f" {'peak MiB 1/all':>15}")
    for name, *_ in STUDIES:
        row = [f"{name:10}", f"{statistics.median(times[name, 'numpy']):8.3f}"]
        for kind in kinds[1:]:
            ratios = [n / w for n, w in zip(times[name, "numpy"], times[name, kind])]
            row += [f"{statistics.median(times[name, kind]):{8 if kind == 1 else 9}.3f}",
                    f"{statistics.median(ratios):5.2f}x"]
        row.append(f"{peak[name, 1]:7.0f}/{peak[name, cores]:.0f}")
        print(" ".join(row))


if __name__ == "__main__":
    main()
