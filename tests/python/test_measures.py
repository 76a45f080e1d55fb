# SPDX-License-Identifier: MIT
"""The measures of a population from Python: the runner's tables of region
sizes and correlation, without their round column, and usable as reporters
to measure every round."""

import numpy as np
import pandas
import pytest

import quillmere

RUN = dict(seed=5, dimsize=4, size=40, radius=6, rounds=12)
OPTIONS = ["--seed", 5, "--dimsize", 4, "--size", 40, "--radius", 6,
           "--rounds", 12, "--quiet"]


def unkeyed(table):
    return table.drop(columns=table.columns[0]).reset_index(drop=True)


def test_every_rounds_measures_equal_the_runners(cli, read_table, tmp_path):
    def report(round, world, counts):
        return (quillmere.region_sizes(world, 4),
                quillmere.correlation(world, 4, distance=9))

    result = quillmere.run(**RUN, on_round=report)
    cli("run", *OPTIONS, "--measure-every-round", "--correlation-distance", 9,
        "--region-sizes", tmp_path / "sizes.csv",
        "--correlation", tmp_path / "correlation.csv")
    sizes = read_table(str(tmp_path / "sizes.csv"))
    correlation = read_table(str(tmp_path / "correlation.csv"))
    assert list(result.rounds["round"]) == sorted(set(sizes["round"]))
    for round, (own_sizes, own_correlation) in zip(result.rounds["round"],
                                                   result.rounds["on_round"]):
        pandas.testing.assert_frame_equal(
            own_sizes, unkeyed(sizes[sizes["round"] == round]),
            check_exact=True)
        # correlation_length is float64 in Python (NaN for "longer than
        # measured"); pandas reads a column without empty cells as int64.
        pandas.testing.assert_frame_equal(
            own_correlation,
            unkeyed(correlation[correlation["round"] == round]),
            check_exact=True, check_dtype=False)


def test_stripes_give_the_figures_worked_out_by_hand():
    # Vertical stripes two columns wide on an 8 x 8 torus.
    stripes = np.tile(np.array([1, 1, 2, 2, 1, 1, 2, 2], dtype=np.uint16),
                      (8, 1))
    sizes = quillmere.region_sizes(stripes, 1)
    assert sizes.to_dict("list") == dict(strategy=[1, 2], size=[16, 16],
                                         count=[2, 2])
    measured = quillmere.correlation(stripes, 1)
    assert list(measured["separation"]) == [1, 2, 3]
    assert list(measured["same_strategy"]) == [0.75, 0.5, 5 / 12]
    assert list(measured["correlation_length"]) == [2, 2, 2]


@pytest.mark.parametrize("call, message", [
    (lambda: quillmere.correlation(np.ones((8, 8), np.uint16), 11),
     "dimsize: '11' is not a whole number of traits from 1 to 10"),
    (lambda: quillmere.correlation(np.ones((8, 8), np.uint16), 1, 0),
     "distance: 0 is not a whole number from 1 to 100000"),
    # Neither is cut to a whole number, as run() and the runner refuse them.
    (lambda: quillmere.correlation(np.ones((8, 8), np.uint16), 2, 2.5),
     "distance: 2.5 is not a whole number from 1 to 100000"),
    (lambda: quillmere.region_sizes(np.ones((8, 8), np.uint16), 2.9),
     "dimsize: '2.9' is not a whole number of traits from 1 to 10"),
    (lambda: quillmere.correlation(np.ones((8, 8), np.uint16), 1.5),
     "dimsize: '1.5' is not a whole number of traits"),
    (lambda: quillmere.region_sizes(np.full((8, 8), 3, np.uint16), 1),
     "world: the value 3 at \\[0, 0\\] is not a strategy number of DimSize 1"),
])
def test_refused_arguments_say_why(call, message):
    with pytest.raises(ValueError, match=message):
        call()
