# SPDX-License-Identifier: MIT
"""A sweep on a Dask cluster: the runs split into shards (the runner's
--shard K/N), each run by a worker with the module on its own threads, the
rows gathered and put back into run order, so the tables equal a local
sweep's with the same options and base seed."""

import numpy as np

from quillmere import _quillmere


_NO_RUNS = 2 ** 40  # the runner's most runs: a shard beyond them all


def _run_shard(settings, replicates, seed, world, k, n, points=None):
    from quillmere import _quillmere as engine
    runs, rounds, _ = engine.sweep(settings, replicates, seed, None, world,
                                   lambda done, total: None, (k, n), points)
    return runs, rounds


def _plan_size(settings, replicates, points=None):
    count = int(replicates)
    if points is not None:
        return count * len(points)
    for value in settings.values():
        if isinstance(value, (list, tuple, np.ndarray)):
            count *= len(value)
    return count


def _in_run_order(shards):
    """The shards' columns joined, rows in run order (a stable sort keeps
    each run's rounds in order)."""
    names = list(shards[0].keys())
    joined = {name: np.concatenate([shard[name] for shard in shards])
              for name in names}
    order = np.argsort(joined["run"], kind="stable")
    return {name: column[order] for name, column in joined.items()}


def sweep_on(client, settings, replicates, seed, world, bar, chunks=None,
             retries=3, points=None):
    """The tables (as column dicts) and the base seed of a sweep whose runs
    go to the cluster of `client`, in `chunks` parts (default four per
    worker). A part whose worker is lost is run again (up to `retries`
    times); its rows are taken once, from the run that finished."""
    from distributed import as_completed

    if seed is None:
        seed = _quillmere.clock_seed()
    # The settings checked here, as a local sweep checks them: a shard past
    # the last run runs nothing.
    _quillmere.sweep(settings, replicates, seed, 1, world,
                     lambda done, total: None, (_NO_RUNS, _NO_RUNS), points)
    if chunks is None:
        chunks = 4 * max(1, len(client.scheduler_info().get("workers", {})))
    total = _plan_size(settings, replicates, points)
    chunks = max(1, min(int(chunks), total))
    bar.update(0, total)
    futures = [client.submit(_run_shard, settings, replicates, seed, world,
                             k, chunks, points, retries=retries, pure=False)
               for k in range(1, chunks + 1)]
    runs, rounds, done = [None] * chunks, [None] * chunks, 0
    position = {future.key: i for i, future in enumerate(futures)}
    try:
        for future in as_completed(futures):
            shard_runs, shard_rounds = future.result()
            i = position[future.key]
            runs[i], rounds[i] = shard_runs, shard_rounds
            done += len(shard_runs["run"])
            bar.update(done, total)
    except BaseException:
        client.cancel(futures)
        raise
    return _in_run_order(runs), _in_run_order(rounds), seed
