# SPDX-License-Identifier: MIT
"""Starting populations as arrays: the --dump-world form as strategy
numbers, and arrays that are no population."""

import re

import numpy as np
import pandas.testing
import pytest

import quillmere
from conftest import text_from_world, world_from_text


@pytest.mark.parametrize("dimsize", [1, 2, 4])
def test_world_round_trips_with_dump_world(dimsize, cli, read_table,
                                           tmp_path):
    start = tmp_path / "start.txt"
    cli("run", "--dimsize", dimsize, "--seed", 1, "--dump-world", start)
    world = world_from_text(start.read_text())
    assert np.array_equal(quillmere.run(dimsize=dimsize, seed=1).world, world)

    options = ["--dimsize", dimsize, "--seed", 2, "--world", start]
    result = quillmere.run(dimsize=dimsize, seed=2, world=world)
    pandas.testing.assert_frame_equal(
        result.rounds, read_table(cli("run", *options, "--csv")),
        check_exact=True)
    assert text_from_world(result.world) == cli(
        "run", *options, "--dump-world", "-")


def test_a_run_continues_from_another_runs_world():
    first = quillmere.run(rounds=10, seed=1)
    from_array = quillmere.run(seed=2, world=first.world)
    from_lists = quillmere.run(seed=2, world=first.world.tolist())
    assert from_array.log == from_lists.log
    assert from_array.rounds["entropy"][0] == first.rounds["entropy"].iloc[-1]


def test_a_sweep_starts_every_run_from_the_world(cli, read_table, tmp_path):
    world = quillmere.run(dimsize=4, seed=1).world % 4 + 1
    (tmp_path / "start.txt").write_text(text_from_world(world))
    cli("sweep", "--dimsize", "2,4", "--distance", "nb,0", "--seed", 3,
        "--world", tmp_path / "start.txt", "--out", tmp_path / "out")
    runs, rounds = quillmere.sweep(dimsize=[2, 4], distance=["nb", 0],
                                   seed=3, world=world, progress=False)
    pandas.testing.assert_frame_equal(
        rounds, read_table(tmp_path / "out" / "rounds.csv"), check_exact=True)
    pandas.testing.assert_frame_equal(
        runs, read_table(tmp_path / "out" / "runs.csv"), check_exact=True)


def population(dtype=np.uint8, **values):
    """All strategy 1 but for the values at the places named r_c."""
    world = np.ones((50, 50), dtype=dtype)
    for place, value in values.items():
        row, column = map(int, place[1:].split("_"))
        world[row, column] = value
    return world


def not_a_strategy(value, place, dimsize):
    return (f"world: the value {value} at {place} is not a strategy number "
            f"of DimSize {dimsize} (1 to {2**dimsize})")


def not_square(shape):
    return (f"world: shape {shape} is not (side, side) "
            "with a side from 5 to 2000")


# (world, dimsize, the ValueError's message)
BAD_WORLDS = [
    (np.ones((49, 50), np.uint8), 2, not_square("(49, 50)")),
    (np.ones(2500, np.uint8), 2, not_square("(2500,)")),
    (np.ones((50, 50, 1), np.uint8), 2, not_square("(50, 50, 1)")),
    (np.ones((4, 4), np.uint8), 2, not_square("(4, 4)")),
    (np.ones((50, 50)), 2, "world: an array of float64, not of whole numbers"),
    (np.full((50, 50), "1"), 2,
     "world: an array of <U1, not of whole numbers"),
    (population(r3_7=0), 2, not_a_strategy(0, "[3, 7]", 2)),
    (population(r49_0=5), 2, not_a_strategy(5, "[49, 0]", 2)),
    (population(r0_1=3), 1, not_a_strategy(3, "[0, 1]", 1)),
    (population(r0_49=17), 4, not_a_strategy(17, "[0, 49]", 4)),
    (population(np.int8, r1_1=-1), 4, not_a_strategy(-1, "[1, 1]", 4)),
    (population(np.uint64, r2_2=2**64 - 1), 4,
     not_a_strategy(2**64 - 1, "[2, 2]", 4)),
]


@pytest.mark.parametrize("world, dimsize, message", BAD_WORLDS)
def test_a_malformed_world_names_its_shape_or_value(world, dimsize, message):
    with pytest.raises(ValueError, match=f"^{re.escape(message)}$"):
        quillmere.run(dimsize=dimsize, world=world)


def test_a_ragged_list_is_no_world():
    with pytest.raises(ValueError, match="shape"):
        quillmere.run(world=[[1, 2], [3]])


def test_a_sweeps_world_must_suit_every_dimsize():
    message = not_a_strategy(5, "[0, 0]", 2)
    with pytest.raises(ValueError, match=f"^{re.escape(message)}$"):
        quillmere.sweep(dimsize=[4, 2], world=population(r0_0=5),
                        progress=False)
