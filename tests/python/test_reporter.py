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
