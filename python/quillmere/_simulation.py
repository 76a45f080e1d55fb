# SPDX-License-Identifier: MIT
"""quillmere.Simulation: a run stepped from Python."""

from quillmere import _quillmere
from quillmere._tables import table


class Simulation:
    """A run that the caller steps, round by round or trial by trial.

    The settings are run()'s. Stepped to its end, a Simulation gives exactly
    run()'s log, table of rounds and final population for the same settings
    and seed. Between rounds, pmutation and distance may be changed (from
    the next round on) and the population replaced; a change after round r
    gives the run of `quillmere-cli run --change r:SETTING=VALUE`.

        sim = quillmere.Simulation(seed=1, rounds=500, pmutation=0.3)
        while sim.round < 20:
            sim.step()
        sim.pmutation = 0.1
        while not sim.finished:
            sim.step()
        sim.rounds   # the table so far, as run() gives it
    """

    def __init__(self, rounds=50, pmutation=0.5, dimsize=2, initial_dist="0.4",
                 distance=4, seed=None, world=None, size=None, radius=None):
        from quillmere import _settings
        settings = _settings(rounds, pmutation, dimsize, initial_dist,
                             distance, size, radius)
        self._run = _quillmere.Simulation(settings, seed, world)

    @classmethod
    def from_checkpoint(cls, path, rounds=None):
        """The run of a checkpoint file going on, as `run --from` does;
        rounds: a new round limit (None: the checkpoint's)."""
        simulation = cls.__new__(cls)
        from quillmere import _path
        simulation._run = _quillmere.Simulation.from_checkpoint(
            _path(path), rounds)
        return simulation

    def step(self, trials=None):
        """One round (the rest of the round under way, if any), or `trials`
        trials; nothing once the run has ended. Returns the Simulation."""
        self._run.step(trials)
        return self

    def run(self):
        """Steps the run to its end. Returns the Simulation."""
        while not self._run.finished:
            self._run.step(None)
        return self

    @property
    def round(self):
        """The last round begun (0 before the first)."""
        return self._run.round

    @property
    def trial(self):
        """The trials made in the round under way (0 between rounds)."""
        return self._run.trial

    @property
    def finished(self):
        return self._run.finished

    @property
    def stop_reasons(self):
        """The stop rules that held once the run has ended, as run()'s."""
        return tuple(self._run.stop_reasons)

    @property
    def seed(self):
        return self._run.seed

    @property
    def log(self):
        """The log's lines so far, as `quillmere-cli run` prints them."""
        return list(self._run.log)

    @property
    def rounds(self):
        """The table of rounds so far (round 0 first), as run() gives it."""
        return table(self._run.rounds())

    @property
    def world(self):
        """The population now: a side x side array of strategy numbers.
        Assignable between rounds."""
        return self._run.world

    @world.setter
    def world(self, array):
        self._run.world = array

    @property
    def pmutation(self):
        """The flip probability, changeable between rounds."""
        return self._run.setting("pmutation")

    @pmutation.setter
    def pmutation(self, value):
        self._run.set_setting("pmutation", value)

    @property
    def distance(self):
        """The distance parameter ("nb" or an exponent), changeable between
        rounds."""
        return self._run.setting("distance")

    @distance.setter
    def distance(self, value):
        self._run.set_setting("distance", value)

    def checkpoint(self, path):
        """Writes the run's exact state (between rounds) to `path`, for
        Simulation.from_checkpoint, run(from_checkpoint=) or `run --from`."""
        from quillmere import _path
        self._run.checkpoint(_path(path))

    def __repr__(self):
        state = ("ended: " + "+".join(self.stop_reasons) if self.finished
                 else f"round {self.round}, trial {self.trial}")
        return f"<quillmere.Simulation seed={self.seed} {state}>"
