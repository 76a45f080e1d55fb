# SPDX-License-Identifier: MIT
"""quillmere.sweep against `quillmere-cli sweep` of the same options."""

import os
import signal

import pandas.testing
import pytest

import quillmere
from quillmere import _quillmere

# Numbers and spellings mixed, each list in its own order.
SWEEP = dict(rounds=[30, 5], pmutation=[0.5, "0.2"], dimsize=[4, "2"],
             initial_dist=["3:1:1:3", 0.4], distance=["nb", 4],
             replicates=2, seed=2024)
OPTIONS = ["--rounds", "30,5", "--pmutation", "0.5,0.2", "--dimsize", "4,2",
           "--initial-dist", "3:1:1:3,0.4", "--distance", "nb,4",
           "--replicates", 2, "--seed", 2024]


@pytest.fixture(scope="module")
def runner_tables(cli, read_table, tmp_path_factory):
    out = tmp_path_factory.mktemp("sweep")
    cli("sweep", *OPTIONS, "--out", out)
    return read_table(out / "runs.csv"), read_table(out / "rounds.csv")


@pytest.mark.parametrize("threads", [1, 3])
def test_sweep_equals_the_runners_tables(threads, runner_tables):
    runs, rounds = quillmere.sweep(**SWEEP, threads=threads, progress=False)
    pandas.testing.assert_frame_equal(runs, runner_tables[0], check_exact=True)
    pandas.testing.assert_frame_equal(rounds, runner_tables[1],
                                      check_exact=True)


@pytest.mark.parametrize("index", [0, 37, 63])
def test_a_sweeps_run_replays_alone(index, runner_tables):
    runs, rounds = runner_tables
    row = runs.loc[index]
    result = quillmere.run(
        rounds=row["rounds"], pmutation=row["pmutation"],
        dimsize=row["dimsize"], initial_dist=row["initial_dist"],
        distance=row["distance"], seed=row["seed"])
    expected = rounds[rounds["run"] == index].drop(columns="run")
    pandas.testing.assert_frame_equal(
        result.rounds, expected.reset_index(drop=True), check_exact=True)


def test_a_sweep_over_sides_and_radii_equals_the_runners(
        cli, read_table, tmp_path):
    out = tmp_path / "tori"
    cli("sweep", "--rounds", 3, "--size", "9,16", "--radius", "2,max",
        "--replicates", 2, "--seed", 5, "--out", out)
    runs, rounds = quillmere.sweep(rounds=3, size=[9, 16], radius=[2, "max"],
                                   replicates=2, seed=5, progress=False)
    pandas.testing.assert_frame_equal(runs, read_table(out / "runs.csv"),
                                      check_exact=True)
    pandas.testing.assert_frame_equal(rounds, read_table(out / "rounds.csv"),
                                      check_exact=True)
    assert list(runs["radius"]) == [2, 2, 4, 4, 2, 2, 7, 7]


def test_a_sweep_without_seed_keeps_the_one_it_drew():
    runs, rounds = quillmere.sweep(rounds=5, replicates=2, progress=False)
    again_runs, again_rounds = quillmere.sweep(
        rounds=5, replicates=2, seed=runs.attrs["seed"], progress=False)
    pandas.testing.assert_frame_equal(again_runs, runs)
    pandas.testing.assert_frame_equal(again_rounds, rounds)


@pytest.mark.parametrize("progress, shown", [(True, "4/4"), (False, "")])
def test_progress_bar_counts_the_runs(progress, shown, capsys):
    quillmere.sweep(rounds=3, replicates=4, seed=1, progress=progress)
    err = capsys.readouterr().err
    assert shown in err
    assert progress or err == ""


def test_an_interrupt_stops_the_sweep_after_the_run_under_way():
    reported = []

    def interrupt_after_the_first(done, total):
        reported.append(done)
        if done == 1:
            os.kill(os.getpid(), signal.SIGINT)

    with pytest.raises(KeyboardInterrupt):
        _quillmere.sweep(dict(rounds=3), 20, 1, 1, None,
                         interrupt_after_the_first)
    assert max(reported) < 20
