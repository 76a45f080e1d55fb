# SPDX-License-Identifier: MIT
"""Reporters of your own: on_round sees every round's population and census,
its values become a column, and StopRun ends the run with a round."""

import numpy as np
import pytest

import quillmere

RUN = dict(seed=12, rounds=8, distance="nb")


def test_a_reporter_sees_every_round_and_its_values_are_a_column():
    seen = []

    def report(round, world, counts):
        seen.append((round, world.copy(), counts.copy()))
        return round * 10

    result = quillmere.run(**RUN, keep_worlds=True, on_round=report)
    whole = quillmere.run(**RUN, keep_worlds=True)
    assert [r for r, _, _ in seen] == list(whole.rounds["round"])
    for (round, world, counts), expected in zip(seen, whole.worlds):
        assert world.dtype == np.uint16 and (world == expected).all()
        assert list(counts) == [int(whole.rounds.loc[round, f"freq{s}"])
                                for s in range(1, 5)]
    assert list(result.rounds["on_round"]) == [10 * r for r, _, _ in seen]
    assert result.log == whole.log


def test_stop_run_ends_the_run_with_its_round():
    def report(round, world, counts):
        if round == 3:
            raise quillmere.StopRun("enough")
        return None

    stopped = quillmere.run(**RUN, keep_worlds=True, on_round=report)
    whole = quillmere.run(**RUN, keep_worlds=True)
    assert stopped.stop_reasons == ("requested",)
    assert list(stopped.rounds["round"]) == [0, 1, 2, 3]
    assert stopped.rounds["on_round"].iloc[-1] == "enough"
    assert (stopped.world == whole.worlds[3]).all()
    assert list(stopped.log) == list(whole.log[:4])
    if quillmere._quillmere.pictures_available()[0]:
        assert stopped.map_png() == quillmere.run(**dict(RUN, rounds=3)).map_png()


def test_an_error_of_the_reporter_ends_the_run_and_is_raised():
    def report(round, world, counts):
        if round == 2:
            raise KeyError("mine")
        return 0

    with pytest.raises(KeyError, match="mine"):
        quillmere.run(**RUN, on_round=report)
    assert quillmere.run(**RUN).rounds.shape[0] > 0  # the module goes on


def largest_share(round, world, counts):
    return (round, int(counts.max()), world.shape[0])


def test_a_sweeps_reporter_gives_each_run_what_the_run_alone_gives():
    runs, rounds = quillmere.sweep(distance=["nb", 4], dimsize=[2, 4],
                                   rounds=6, replicates=2, seed=7, threads=2,
                                   progress=False, on_round=largest_share)
    plain_runs, plain_rounds = quillmere.sweep(
        distance=["nb", 4], dimsize=[2, 4], rounds=6, replicates=2, seed=7,
        threads=1, progress=False)
    assert runs.equals(plain_runs)
    assert rounds.drop(columns="on_round").equals(plain_rounds)
    for row in runs.itertuples():
        alone = quillmere.run(rounds=6, dimsize=row.dimsize,
                              distance=row.distance, seed=row.seed,
                              on_round=largest_share)
        assert (list(rounds.loc[rounds["run"] == row.run, "on_round"])
                == list(alone.rounds["on_round"]))


@pytest.mark.parametrize("raised, expected, message", [
    (KeyError("mine"), KeyError, "mine"),
    (quillmere.StopRun(1), ValueError, "on_round: StopRun ends a run of "
                                       "quillmere.run"),
])
def test_a_sweeps_reporter_that_raises_ends_the_sweep(raised, expected,
                                                      message):
    def report(round, world, counts):
        if round == 2:
            raise raised
        return 0

    with pytest.raises(expected, match=message):
        quillmere.sweep(replicates=6, rounds=5, seed=3, threads=2,
                        progress=False, on_round=report)
    assert quillmere.sweep(replicates=2, rounds=2, seed=3,
                           progress=False)[0].shape[0] == 2


def test_a_sweeps_reporter_stays_in_this_process():
    with pytest.raises(ValueError, match="on_round: a reporter runs in this"):
        quillmere.sweep(client=object(), on_round=largest_share)
