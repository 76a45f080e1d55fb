# SPDX-License-Identifier: MIT
"""Sweeps of a design's points, and values beyond the window's items,
against the runner given the same points and values."""

import pandas
import pandas.testing
import pytest

import quillmere

# Values beyond the window's items beside window items, spelled as numbers
# and as text.
DESIGN = pandas.DataFrame({
    "pmutation": [0.05, 1.0, 0.0, 0.5],
    "dimsize": [3, 8, 5, 2],
    "initial_dist": ["0.3", "2:2:2:2", "8:0:0:0", "3:1:1:3"],
    "distance": [5, "nb", 8, 4],
})


@pytest.fixture(scope="module")
def runner_tables(cli, read_table, tmp_path_factory):
    folder = tmp_path_factory.mktemp("points")
    DESIGN.to_csv(folder / "design.csv", index=False)
    cli("sweep", "--points", folder / "design.csv", "--rounds", 6,
        "--replicates", 2, "--seed", 99, "--progress", "never",
        "--out", folder / "out")
    return (read_table(folder / "out/runs.csv"),
            read_table(folder / "out/rounds.csv"))


@pytest.mark.parametrize("points", [DESIGN, DESIGN.to_dict("records")],
                         ids=["data frame", "list of dicts"])
def test_points_give_the_runners_tables(points, runner_tables):
    runs, rounds = quillmere.sweep(points=points, rounds=6, replicates=2,
                                   seed=99, progress=False)
    pandas.testing.assert_frame_equal(runs, runner_tables[0], check_exact=True)
    pandas.testing.assert_frame_equal(rounds, runner_tables[1],
                                      check_exact=True)
    assert "freq256" in runs.columns and "freq257" not in runs.columns


def test_a_points_run_replays_alone(cli, runner_tables):
    runs, rounds = runner_tables
    row = runs.loc[2]  # DimSize 8, shares 2:2:2:2
    result = quillmere.run(rounds=6, pmutation=row.pmutation,
                           dimsize=int(row.dimsize),
                           initial_dist=row.initial_dist,
                           distance=row.distance, seed=int(row.seed))
    mine = rounds[rounds.run == 2].drop(columns="run").reset_index(drop=True)
    pandas.testing.assert_frame_equal(result.rounds, mine, check_exact=True)
    assert result.world.max() <= 256
    assert cli("run", "--rounds", 6, "--pmutation", row.pmutation,
               "--dimsize", 8, "--initial-dist", row.initial_dist,
               "--distance", row.distance, "--seed", int(row.seed)
               ).splitlines() == list(result.log)


def test_with_settings_puts_each_runs_settings_beside_its_rounds():
    runs, rounds = quillmere.sweep(points=DESIGN.head(2), rounds=3,
                                   seed=1, progress=False)
    table = quillmere.with_settings(runs, rounds)
    assert len(table) == len(rounds)
    for run, group in table.groupby("run"):
        assert (group.pmutation == runs.set_index("run").pmutation[run]).all()
        assert (group.dimsize == runs.set_index("run").dimsize[run]).all()


@pytest.mark.parametrize("points, message", [
    ([{"pmutation": 0.1}, {"dimsize": 3}], "point 1 names other settings"),
    ([{"pmutaton": 0.1}], "'pmutaton' is not a setting"),
    ([{"dimsize": 11}], "dimsize: '11' is not a whole number of traits"),
    ([{"distance": 2.5}], "real exponents are refused"),
    ([], "the design has no points"),
])
def test_bad_points_raise_value_error(points, message):
    with pytest.raises(ValueError, match=message):
        quillmere.sweep(points=points, progress=False)


def test_a_list_beside_points_raises_value_error():
    with pytest.raises(ValueError, match="rounds: a sweep of points takes one"):
        quillmere.sweep(points=DESIGN, rounds=[5, 6], progress=False)


@pytest.mark.parametrize("points, given, name", [
    ([{"dimsize": 2}], dict(dimsize=3), "dimsize"),
    ([{"dimsize": 2}], dict(dimsize=2), "dimsize"),  # the default's value, but given
    ([{"initial-dist": "0.3"}], dict(initial_dist="0.4"), "initial_dist"),
    (pandas.DataFrame({"size": [20], "radius": [3]}), dict(radius="max"),
     "radius"),
])
def test_a_setting_given_beside_points_that_give_it_is_refused(points, given,
                                                               name):
    with pytest.raises(ValueError,
                       match=f"{name}: the points give each point its {name}"):
        quillmere.sweep(points=points, rounds=2, progress=False, **given)


def test_settings_the_points_lack_may_be_given_beside_them():
    runs, _ = quillmere.sweep(points=[{"dimsize": 3}], pmutation=0.2,
                              rounds=2, seed=1, progress=False)
    assert list(runs["dimsize"]) == [3] and list(runs["pmutation"]) == [0.2]
