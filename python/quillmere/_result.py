# SPDX-License-Identifier: MIT
"""The outcome of quillmere.run."""

from quillmere._tables import table


class RunResult:
    """One run: the seed, the log, the table of rounds, the populations, the
    stop rules that held, and the pictures the runner would draw.

    seed: the generator seed. log: the lines `quillmere-cli run` prints.
    rounds: the table of `run --csv`, round 0 (the starting population)
    first. world: the final population. worlds: with keep_worlds, every
    round's population as one (rounds + 1) x 50 x 50 array, round 0 first;
    else None. stop_reasons: the names of the stop rules that held after the
    last round, in the order round-limit, no-change, uniform ("requested"
    alone for a run that on_round ended). With on_round, rounds has a last
    column `on_round` of what it returned.
    """

    def __init__(self, record):
        self.seed = record["seed"]
        self.log = record["log"]
        columns = dict(record["rounds"])
        if record.get("reports") is not None:
            import numpy
            reports = numpy.empty(len(record["reports"]), dtype=object)
            for i, value in enumerate(record["reports"]):
                reports[i] = value  # kept whole, whatever it is
            columns["on_round"] = reports
        self.rounds = table(columns)
        self.world = record["world"]
        self.worlds = record["worlds"]
        self.stop_reasons = tuple(record["stop_reasons"])
        self._rounds_performed = len(record["rounds"]["round"]) - 1
        self._replay = record["replay"]

    def map_png(self):
        """The final map (400 x 400) as PNG bytes, as `run --map-png` draws it.
        Raises RuntimeError where this build has no image support."""
        return self._replay.png("map")

    def chart_png(self):
        """The chart of strategy shares (220 x 350) as PNG bytes, as
        `run --chart-png` draws it."""
        return self._replay.png("chart")

    def _repr_png_(self):
        try:
            return self.map_png()
        except RuntimeError:
            return None

    def __repr__(self):
        return (f"<quillmere.RunResult seed={self.seed} "
                f"rounds={self._rounds_performed} "
                f"stop={'+'.join(self.stop_reasons)}>")
