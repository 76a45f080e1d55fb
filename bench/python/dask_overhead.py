# SPDX-License-Identifier: MIT
"""The cost of sending a sweep to a Dask cluster over running it locally:
200 runs of the defaults (100 replicates of "nb" and 4), on this machine's
cores either way (two worker processes of one thread each against two
threads), alternately, and the median of the ratios.

    PYTHONPATH=build/default/python python3 bench/python/dask_overhead.py
"""

import statistics
import time

import distributed

import quillmere

PLAN = dict(distance=["nb", 4], replicates=100, seed=7, progress=False)


def timed(sweep):
    start = time.perf_counter()
    sweep()
    return time.perf_counter() - start


def main(repetitions=5):
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1,
                                       processes=True, dashboard_address=None)
    with distributed.Client(cluster) as client:
        quillmere.sweep(**PLAN, client=client)  # workers import the module
        ratios = []
        for _ in range(repetitions):
            local = timed(lambda: quillmere.sweep(**PLAN, threads=2))
            remote = timed(lambda: quillmere.sweep(**PLAN, client=client))
            ratios.append(remote / local)
            print(f"local {local:.3f} s, Dask {remote:.3f} s, ratio {remote / local:.2f}")
    cluster.close()
    print(f"median ratio Dask / local over {repetitions} pairs: {statistics.median(ratios):.2f}")


if __name__ == "__main__":
    main()
