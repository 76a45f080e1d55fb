# SPDX-License-Identifier: MIT
"""quillmere.Simulation: a run stepped from Python, against quillmere.run."""

import numpy as np
import pandas.testing
import pytest

import quillmere

SETTINGS = [
    dict(seed=1),
    dict(rounds=60, pmutation=0.1, dimsize=1, distance="nb", seed=5),
    dict(rounds=6, size=21, radius=4, dimsize=3, initial_dist="3:1:1:3",
         seed=8),
]


def stepped(simulation, step):
    while not simulation.finished:
        step(simulation)
    return simulation


# However it is stepped, a Simulation makes run()'s run: its log, table of
# rounds and final population.
@pytest.mark.parametrize("kwargs", SETTINGS)
@pytest.mark.parametrize("step", [
    lambda s: s.step(),
    lambda s: s.step(trials=997),
    lambda s: s.step(trials=1).step(),
], ids=["rounds", "trials", "one trial then the round"])
def test_a_stepped_simulation_is_the_run(kwargs, step):
    expected = quillmere.run(**kwargs)
    simulation = stepped(quillmere.Simulation(**kwargs), step)
    assert simulation.log == expected.log
    pandas.testing.assert_frame_equal(simulation.rounds, expected.rounds)
    np.testing.assert_array_equal(simulation.world, expected.world)
    assert simulation.stop_reasons == expected.stop_reasons
    assert simulation.seed == expected.seed


def test_rounds_and_trials_follow_the_steps():
    simulation = quillmere.Simulation(seed=3, rounds=5)
    assert (simulation.round, simulation.trial) == (0, 0)
    assert len(simulation.rounds) == 1  # round 0, the starting population
    simulation.step(trials=10)
    assert (simulation.round, simulation.trial) == (1, 10)
    simulation.step()
    assert (simulation.round, simulation.trial) == (1, 0)
    assert list(simulation.rounds["round"]) == [0, 1]
    simulation.run()
    assert simulation.finished and simulation.stop_reasons == ("round-limit",)
    simulation.step()  # an ended run stays as it is
    assert simulation.round == 5


def test_settings_change_between_rounds_only():
    simulation = quillmere.Simulation(seed=4, rounds=30)
    simulation.step()
    simulation.pmutation = 0.1
    simulation.distance = "nb"
    assert (simulation.pmutation, simulation.distance) == (0.1, "nb")
    simulation.distance = 2
    assert simulation.distance == 2
    simulation.step(trials=3)
    with pytest.raises(ValueError, match=r"^pmutation: only between rounds"):
        simulation.pmutation = 0.2
    with pytest.raises(ValueError, match=r"^distance: '9' is not"):
        simulation.distance = 9
    with pytest.raises(ValueError, match=r"^world: only between rounds"):
        simulation.world = simulation.world


# A change is part of the run from the round after it: the run goes on as
# the same run would from its checkpoint with that setting.
def test_a_change_holds_from_the_next_round(tmp_path):
    unchanged = stepped(quillmere.Simulation(seed=9, rounds=12), lambda s: s.step())
    changed = quillmere.Simulation(seed=9, rounds=12)
    while changed.round < 4:
        changed.step()
    changed.pmutation = 0.1
    changed.run()
    assert changed.log[:5] == unchanged.log[:5]
    assert changed.log[5:] != unchanged.log[5:]


# A checkpoint between rounds goes on as the run that wrote it, also after a change.
def test_a_checkpoint_goes_on_as_the_run(tmp_path):
    whole = quillmere.Simulation(seed=6, rounds=15)
    while whole.round < 7:
        whole.step()
    whole.pmutation = 0.2
    whole.step()
    whole.checkpoint(tmp_path / "eight.cp")
    whole.run()
    rest = quillmere.Simulation.from_checkpoint(tmp_path / "eight.cp").run()
    assert rest.log == whole.log[9:]
    np.testing.assert_array_equal(rest.world, whole.world)
    assert rest.pmutation == 0.2


# A population put in between rounds is the one the next round starts from.
def test_a_world_put_in_between_rounds_is_played_on():
    simulation = quillmere.Simulation(seed=2, rounds=3)
    simulation.step()
    uniform = np.full((50, 50), 3, dtype=np.uint16)
    simulation.world = uniform
    np.testing.assert_array_equal(simulation.world, uniform)
    simulation.step()
    # One strategy: nothing can change, and the run ends uniform.
    assert simulation.log[-2:] == ["2 : 0  0.0000", "Normal End of Job"]
    assert simulation.stop_reasons == ("uniform",)
    with pytest.raises(ValueError, match=r"^world: the run has ended"):
        simulation.world = uniform


# A change made between rounds is the runner's --change: the same log and
# table, the changed setting's value each round its table's last column.
def test_a_change_between_rounds_is_the_runners_change(cli, read_table):
    simulation = quillmere.Simulation(seed=5, rounds=40)
    while simulation.round < 20:
        simulation.step()
    simulation.pmutation = 0.1
    while simulation.round < 30:
        simulation.step()
    simulation.distance = "nb"
    simulation.run()
    table = cli("run", "--seed", 5, "--rounds", 40, "--change", "20:pmutation=0.1",
                "--change", "30:distance=nb", "--csv")
    pandas.testing.assert_frame_equal(simulation.rounds, read_table(table))
    assert list(simulation.rounds.columns[-2:]) == ["pmutation", "distance"]
    log = cli("run", "--seed", 5, "--rounds", 40, "--change", "20:pmutation=0.1",
              "--change", "30:distance=nb")
    assert simulation.log == log.splitlines()
