# SPDX-License-Identifier: MIT
"""Runs and sweeps of the Quillmere engine: NumPy arrays, pandas tables.

    import quillmere
    result = quillmere.run(seed=1)   # as `quillmere-cli run --seed 1`
    result.rounds                    # its table of rounds (run --csv)
    runs, rounds = quillmere.sweep(distance=["nb", 0, 4], replicates=5,
                                   seed=2024)

The settings are those of the runner, under its names: rounds (a positive
whole number), pmutation (0 to 1), dimsize (1 to 10; the window's 1, 2 or 4),
initial_dist (a trait threshold from 0 to 1 such as "0.4", or pair shares in
eighths such as "3:1:1:3"), distance ("nb" or an exponent 0 to 8), size (the side of
the torus, 5 to 2000; None: 50, or the world array's side) and radius (the
largest distance of the score, below half the side, or "max"; None: 24, the
window's reach, or the largest a smaller side allows). Each takes a
Python number or the runner's spelling; a sweep also takes a list. Anything
else raises ValueError naming the setting and the values it allows.

Populations are side x side uint16 arrays of strategy numbers (1 to
2**dimsize; 50 x 50 by default), rows from the top: the --dump-world text
holds each number minus one. The model: docs/model.md.
"""

from quillmere._quillmere import __version__, build_info
from quillmere import _quillmere
from quillmere._progress import ProgressBar
from quillmere._result import RunResult
from quillmere._simulation import Simulation
from quillmere._tables import table

__all__ = ["run", "sweep", "with_settings", "region_sizes", "correlation",
           "build_info", "RunResult", "Simulation", "StopRun", "__version__"]


def _settings(rounds, pmutation, dimsize, initial_dist, distance, size, radius):
    settings = dict(rounds=rounds, pmutation=pmutation, dimsize=dimsize,
                    initial_dist=initial_dist, distance=distance)
    if size is not None:
        settings["size"] = size
    if radius is not None:
        settings["radius"] = radius
    return settings


class _Unset:
    """A setting's default in sweep(): shown as its value, and told apart
    from the same value given, which a design's points then refuse."""

    def __init__(self, value):
        self.value = value

    def __repr__(self):
        return repr(self.value)


def _unset(value):
    return value.value if isinstance(value, _Unset) else value


def _refuse_settings_of_points(records, named):
    """As the runner refuses an option for a setting its points file gives."""
    for key in records[0]:
        name = str(key).replace("-", "_")
        value = named.get(name)
        if value is not None and not isinstance(value, _Unset):
            raise ValueError(f"{name}: the points give each point its {name}; "
                             f"leave out {name}= or the points' {key}")


def _point_records(points):
    """A design's points as a list of dicts: a DataFrame's rows, or the
    dicts given."""
    if points is None:
        return None
    if hasattr(points, "to_dict"):
        points = points.to_dict("records")
    records = [dict(point) for point in points]
    if not records:
        raise ValueError("points: the design has no points")
    return records


def with_settings(runs, rounds):
    """The rounds table of a sweep with its run's settings columns beside
    each row (a pandas DataFrame), for plotting a measure over the rounds
    by setting."""
    import pandas as pd
    settings = ["run", "rounds", "pmutation", "dimsize", "initial_dist",
                "distance", "size", "radius", "replicate", "seed"]
    return pd.DataFrame(rounds).merge(pd.DataFrame(runs)[settings], on="run",
                                      how="left", validate="many_to_one")


def region_sizes(world, dimsize):
    """The regions of a population by strategy and size, as
    `quillmere-cli run --region-sizes` writes them without their round
    column: strategy, region_size, count (`count` regions of `region_size`
    agents holding `strategy`; sizes that occur only). The overall
    distribution is the sum over strategies:
    `.groupby("region_size")["count"].sum()`. docs/measures.md
    defines it."""
    return table(_quillmere.region_sizes(world, dimsize))


def correlation(world, dimsize, distance=24):
    """The spatial correlation of a population, as
    `quillmere-cli run --correlation` writes it without its round column:
    separation (1 to `distance`, at most (side - 1) // 2), same_strategy,
    trait_overlap, census_share, correlation_length (NaN when longer than
    measured). docs/measures.md defines it."""
    return table(_quillmere.correlation(world, dimsize, distance))


class StopRun(Exception):
    """Raised by an on_round reporter to end the run with the round it was
    given; `value` is kept as that round's report."""

    def __init__(self, value=None):
        super().__init__(value)
        self.value = value


def run(rounds=None, pmutation=0.5, dimsize=2, initial_dist="0.4",
        distance=4, seed=None, world=None, keep_worlds=False, size=None,
        radius=None, checkpoint=None, checkpoint_every=None,
        from_checkpoint=None, on_round=None):
    """One run, equal to `quillmere-cli run` with the same settings and seed.

    rounds: the round limit (None: 50, or going on from a checkpoint its
    own). seed: 0 to 2**64 - 1; None draws one from the system's entropy
    (the result's seed says which). world: a population to start from instead of
    a random one. keep_worlds: keep every round's population (the result's
    worlds). checkpoint: write the run's exact state to this file when it
    ends (and after every `checkpoint_every`-th round); from_checkpoint: go
    on with the run of such a file, as `quillmere-cli run --from` does (its
    settings, seed and population are the checkpoint's, so the others must
    be left as they are). on_round: a reporter of your own,
    on_round(round, world, counts), called after round 0 and after every
    round with a fresh array of the population and one of the census
    (agents per strategy number, strategy 1 first); what it returns is the
    rounds table's `on_round` column, and raising StopRun(value) ends the
    run with that round (stop reason "requested"). Returns a RunResult.
    """
    if checkpoint_every is not None and checkpoint is None:
        raise ValueError("checkpoint_every: needs checkpoint")
    if from_checkpoint is not None:
        given = dict(pmutation=pmutation, dimsize=dimsize,
                     initial_dist=initial_dist, distance=distance, seed=seed,
                     world=world, size=size, radius=radius)
        for name, value in given.items():
            if not _is_default(run, name, value):
                raise ValueError(f"{name}: a run going on from a checkpoint "
                                 "takes its settings, seed and population")
        return RunResult(_quillmere.run(
            dict(rounds=rounds), None, None, bool(keep_worlds),
            _path(checkpoint), checkpoint_every, _path(from_checkpoint),
            on_round, StopRun))
    settings = _settings(50 if rounds is None else rounds, pmutation, dimsize,
                         initial_dist, distance, size, radius)
    return RunResult(_quillmere.run(settings, seed, world, bool(keep_worlds),
                                    _path(checkpoint), checkpoint_every, None,
                                    on_round, StopRun))


def _is_default(function, name, value):
    import inspect
    default = inspect.signature(function).parameters[name].default
    return value is default or (type(value) is type(default)
                                and value == default)


def _path(path):
    """A file name from a str, bytes or path object, as open() takes it."""
    import os
    return None if path is None else os.fsdecode(os.fspath(path))


def sweep(rounds=_Unset(50), pmutation=_Unset(0.5), dimsize=_Unset(2),
          initial_dist=_Unset("0.4"), distance=_Unset(4), replicates=1,
          seed=None, threads=None, progress=True, world=None, size=None,
          radius=None, client=None, chunks=None, points=None,
          on_round=None):
    """Every combination of the listed settings, `replicates` times each.

    Returns the tables (runs, rounds) with the rows and numbers that
    `quillmere-cli sweep` writes into runs.csv and rounds.csv for the same
    options and base seed: the same run numbering and the same seed for
    each run. seed: the base seed, 0 to 2**64 - 1; None draws one from the
    system's entropy (runs.attrs["seed"] with pandas). threads: runs at a time,
    by default one per hardware thread; the runs go on without the
    interpreter lock. progress: a progress bar (with tqdm). world: every
    run's starting population. client: a Dask distributed Client; the runs
    then go to its cluster's workers in `chunks` parts (default four per
    worker), each part run again should its worker be lost, and the tables
    are exactly those of a local sweep with the same options and seed
    (threads is then each worker's business).

    points: instead of the grid, the points of a design (a pandas DataFrame
    or a list of dicts), each naming settings (rounds, pmutation, dimsize,
    initial_dist, distance, size, radius); each point is run `replicates`
    times, numbered as `quillmere-cli sweep --points` numbers them, and the
    settings a point lacks take the one value given here (and one given
    here that the points give too raises ValueError, as the runner refuses it).

    on_round: a reporter of your own, as for run(), called for every run
    (from the threads running them, each call taking the interpreter lock,
    so a slow reporter slows the sweep to its pace); what it returns is the
    rounds table's `on_round` column. The runs end by their own stop rules:
    raising StopRun, or any other exception, ends the sweep and is raised
    here. Not with client=.

    The rounds table joins the runs table on its `run` column; see
    with_settings() for the rounds beside their run's settings.
    """
    if on_round is not None and client is not None:
        raise ValueError("on_round: a reporter runs in this process, not "
                         "on a cluster's workers; leave out client=")
    named = dict(rounds=rounds, pmutation=pmutation, dimsize=dimsize,
                 initial_dist=initial_dist, distance=distance, size=size,
                 radius=radius)
    settings = _settings(*(_unset(value) for value in named.values()))
    points = _point_records(points)
    if points is not None:
        _refuse_settings_of_points(points, named)
    with ProgressBar(enabled=bool(progress)) as bar:
        if client is not None:
            from quillmere._cluster import sweep_on
            runs_columns, rounds_columns, base_seed = sweep_on(
                client, settings, replicates, seed, world, bar, chunks,
                points=points)
        else:
            runs_columns, rounds_columns, base_seed = _quillmere.sweep(
                settings, replicates, seed, threads, world, bar.update,
                None, points, on_round, StopRun)
    runs = table(runs_columns)
    if hasattr(runs, "attrs"):
        runs.attrs["seed"] = base_seed
    return runs, table(rounds_columns)
