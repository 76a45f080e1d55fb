# SPDX-License-Identifier: MIT
"""quillmere.run against `quillmere-cli run` of the same settings and seed."""

import json
import re
import subprocess
import sys

import numpy as np
import pandas.testing
import pytest

import quillmere
from conftest import world_from_text

# (keyword arguments of run, the same as runner options)
SETTINGS = [
    (dict(seed=1), ["--seed", 1]),
    (dict(rounds=100, pmutation=0.1, dimsize=4, initial_dist="3:1:1:3",
          distance="nb", seed=7),
     ["--rounds", 100, "--pmutation", 0.1, "--dimsize", 4,
      "--initial-dist", "3:1:1:3", "--distance", "nb", "--seed", 7]),
    (dict(rounds=3, dimsize=1, initial_dist=0.5, distance=0,
          seed=2**64 - 1),
     ["--rounds", 3, "--dimsize", 1, "--initial-dist", 0.5,
      "--distance", 0, "--seed", 2**64 - 1]),
    # Another torus, and a radius given as a number or as "max".
    (dict(rounds=4, size=21, radius=3, seed=11),
     ["--rounds", 4, "--size", 21, "--radius", 3, "--seed", 11]),
    (dict(rounds=2, size=12, radius="max", dimsize=4, seed=12),
     ["--rounds", 2, "--size", 12, "--radius", "max", "--dimsize", 4,
      "--seed", 12]),
]


@pytest.mark.parametrize("kwargs, options", SETTINGS)
def test_run_equals_the_runner(kwargs, options, cli, read_table):
    result = quillmere.run(**kwargs)
    pandas.testing.assert_frame_equal(
        result.rounds, read_table(cli("run", *options, "--csv")),
        check_exact=True)
    assert result.log == cli("run", *options).splitlines()
    assert np.array_equal(
        result.world, world_from_text(cli("run", *options, "--dump-world", "-")))
    assert result.seed == kwargs["seed"]


def test_seedless_runs_draw_distinct_seeds_of_sixty_four_bits():
    # As runs started together would share a seed of the clock's milliseconds.
    seeds = [quillmere.run(rounds=1, size=5).seed for _ in range(8)]
    assert len(set(seeds)) == len(seeds)
    assert max(seeds) >= 2**32
    again = quillmere.run(rounds=1, size=5, seed=seeds[0])
    assert again.seed == seeds[0]


def test_the_default_radius_is_the_windows_reach_or_a_smaller_sides_largest(
        cli):
    assert quillmere.run(rounds=2, size=60, distance=0, seed=3).log == cli(
        "run", "--rounds", 2, "--size", 60, "--distance", 0, "--radius", 24,
        "--seed", 3).splitlines()
    assert quillmere.run(rounds=2, size=60, distance=0, seed=3).log != \
        quillmere.run(rounds=2, size=60, distance=0, seed=3, radius="max").log
    assert quillmere.run(rounds=2, size=20, seed=3).log == quillmere.run(
        rounds=2, size=20, seed=3, radius=9).log
    runs, _ = quillmere.sweep(rounds=1, size=[20, 60], seed=3, progress=False)
    assert list(runs["radius"]) == [9, 24]
    stepped = quillmere.Simulation(rounds=2, size=60, distance=0, seed=3).run()
    assert stepped.log == quillmere.run(rounds=2, size=60, distance=0,
                                        seed=3, radius=24).log


def test_a_world_array_gives_the_side():
    start = quillmere.run(rounds=3, size=17, seed=2).world
    assert start.shape == (17, 17)
    continued = quillmere.run(rounds=3, seed=4, world=start, keep_worlds=True)
    assert continued.world.shape == (17, 17)
    assert np.array_equal(continued.worlds[0], start)
    with pytest.raises(ValueError, match="size: the world array is 17 x 17"):
        quillmere.run(seed=4, world=start, size=20)


def test_stop_reasons_name_the_rules_that_held():
    assert quillmere.run(rounds=2, seed=1).stop_reasons == ("round-limit",)
    assert quillmere.run(seed=1).stop_reasons == ("no-change",)


def test_kept_worlds_are_the_rounds_populations():
    result = quillmere.run(rounds=20, dimsize=4, seed=3, keep_worlds=True)
    rounds = result.rounds
    assert result.worlds.shape == (len(rounds), 50, 50)
    assert result.worlds.dtype == np.uint16
    assert np.array_equal(result.worlds[-1], result.world)
    for round_, world in zip(rounds["round"], result.worlds):
        census = np.bincount(world.ravel(), minlength=17)[1:]
        freq = rounds.loc[round_, [f"freq{s}" for s in range(1, 17)]]
        assert list(census) == list(freq)


def test_worlds_are_kept_only_when_asked():
    assert quillmere.run(rounds=2, seed=1).worlds is None


def test_a_run_without_seed_reports_the_one_it_drew():
    first = quillmere.run(rounds=5)
    again = quillmere.run(rounds=5, seed=first.seed)
    assert again.log == first.log
    pandas.testing.assert_frame_equal(again.rounds, first.rounds)


@pytest.mark.parametrize("from_world", [False, True])
def test_pictures_equal_the_runners(from_world, cli, tmp_path):
    available, why = quillmere._quillmere.pictures_available()
    if not available:
        pytest.skip(why)
    kwargs = dict(rounds=30, dimsize=4, seed=5)
    options = ["--rounds", 30, "--dimsize", 4, "--seed", 5]
    if from_world:
        start = tmp_path / "start.txt"
        cli("run", "--dimsize", 4, "--seed", 1, "--dump-world", start)
        kwargs["world"] = world_from_text(start.read_text())
        options += ["--world", start]
    result = quillmere.run(**kwargs)
    cli("run", *options, "--map-png", tmp_path / "map.png",
        "--chart-png", tmp_path / "chart.png")
    assert result.map_png() == (tmp_path / "map.png").read_bytes()
    assert result.chart_png() == (tmp_path / "chart.png").read_bytes()
    assert result._repr_png_() == result.map_png()


def test_without_image_support_pictures_say_why():
    available, why = quillmere._quillmere.pictures_available()
    if available:
        pytest.skip("this build has image support")
    result = quillmere.run(rounds=2, seed=1)
    with pytest.raises(RuntimeError, match=f"^{re.escape(why)}$"):
        result.map_png()
    assert result._repr_png_() is None


def test_without_pandas_tables_are_dicts_of_arrays(cli, tmp_path):
    # A fresh interpreter in which pandas cannot be imported.
    program = """
import json, sys
sys.modules["pandas"] = None
import numpy, quillmere
tables = [quillmere.run(seed=1).rounds,
          *quillmere.sweep(distance=[0, 4], seed=1, progress=False)]
print(json.dumps([{name: [type(column) is numpy.ndarray, len(column)]
                   for name, column in table.items()} for table in tables]))
"""
    out = subprocess.run([sys.executable, "-c", program], check=True,
                         capture_output=True, text=True).stdout
    cli("sweep", "--distance", "0,4", "--seed", 1, "--out", tmp_path)
    tables = [cli("run", "--seed", 1, "--csv"),
              (tmp_path / "runs.csv").read_text(),
              (tmp_path / "rounds.csv").read_text()]
    for columns, csv in zip(json.loads(out), tables):
        lines = csv.splitlines()
        assert list(columns) == lines[0].split(",")
        assert all(columns[name] == [True, len(lines) - 1] for name in columns)
