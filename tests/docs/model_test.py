# SPDX-License-Identifier: MIT
"""docs/model.md against the program: the model written out from the
document alone (the generator and its draws in order, seeding, the
shuffle, the trial's DimSize draws, the stop rules, the entropy from the
correctly rounded extended logarithm on worlds other than 50 x 50) must make
the runner's runs, round by round. Scores are kept exact here ("nb" and
exponent 0 with DimSize 1, 2 or 4, whose terms are multiples of 1/DimSize),
so only the document's rules can make a difference. The sweep's seeds are
checked against docs/sweeps.md's formula too."""

import csv
import decimal
import fractions
import os
import pathlib
import subprocess

import pytest

CLI = os.environ["QUILLMERE_CLI"]
MASK64 = (1 << 64) - 1


class Generator:
    """PCG32 as section 7.4 gives it."""

    def __init__(self, seed):
        self.state, self.inc = 0, 109
        self.next()
        self.state = (self.state + seed) & MASK64
        self.next()

    def next(self):
        old = self.state
        self.state = (old * 6364136223846793005 + self.inc) & MASK64
        x = (((old >> 18) ^ old) >> 27) & 0xFFFFFFFF
        rot = old >> 59
        return ((x >> rot) | (x << ((-rot) & 31))) & 0xFFFFFFFF

    def real(self):
        return self.next() * 2.0**-32

    def integer(self, n):
        return (self.next() * n) >> 32


def to_extended(x):
    """x (a positive Fraction) rounded to a 64-bit significand, ties to even."""
    exponent = x.numerator.bit_length() - x.denominator.bit_length()
    if fractions.Fraction(2) ** exponent > x:
        exponent -= 1
    scaled = x / fractions.Fraction(2) ** (exponent - 63)
    whole, rest = divmod(scaled.numerator, scaled.denominator)
    if 2 * rest > scaled.denominator or (2 * rest == scaled.denominator and whole % 2):
        whole += 1
    return whole * fractions.Fraction(2) ** (exponent - 63)


def negated_logarithm(p):
    """-ln p correctly rounded to extended precision."""
    if p == 1.0:
        return fractions.Fraction(0)
    with decimal.localcontext() as context:
        context.prec = 80
        value = -decimal.Decimal(p).ln()
    return to_extended(fractions.Fraction(value))


def entropy(freq, agents):
    """Section 7.5 for a world other than 50 x 50."""
    total = 0.0
    for count in freq:
        if count > 0:
            p = count / agents
            term = fractions.Fraction(0) if count == agents else to_extended(fractions.Fraction(p) * negated_logarithm(p))
            total = float(to_extended(fractions.Fraction(total) + term)) if term or total else 0.0
    return total


class Model:
    """One run as docs/model.md describes it."""

    def __init__(self, side, radius, dimsize, initial, distance, pmutation, max_rounds, seed):
        self.side, self.dimsize, self.pmutation, self.max_rounds = side, dimsize, pmutation, max_rounds
        self.agents = side * side
        self.generator = Generator(seed)
        self.nb = distance == "nb"
        reach = 1 if self.nb else radius
        self.rings = [(dx, dy) for d in range(1, reach + 1) for dx in range(-d, d + 1)
                      for dy in sorted({d - abs(dx), abs(dx) - d})]
        self.world = {}
        for x in range(1, side + 1):           # X outer, Y inner, all draws of an agent together
            for y in range(1, side + 1):
                self.world[x, y] = self.seeded_traits(initial)
        self.history = [0] * 5
        self.freq = self.census()

    def seeded_traits(self, initial):
        if ":" not in initial:
            threshold = float(initial)
            return [1 if self.generator.real() < threshold else 0 for _ in range(10)]
        a, b, c, _ = (int(v) for v in initial.split(":"))
        rest = [1 if self.generator.real() < 0.5 else 0 for _ in range(8)]
        j = self.generator.integer(8)
        pair = [1, 1] if j < a else [1, 0] if j < a + b else [0, 1] if j < a + b + c else [0, 0]
        return pair + rest

    def strategy(self, traits):
        number = 1
        for i in range(self.dimsize):
            number += traits[i] << (self.dimsize - 1 - i)
        return number

    def census(self):
        freq = [0] * (1 << self.dimsize)
        for traits in self.world.values():
            freq[self.strategy(traits) - 1] += 1
        return freq

    def score(self, x, y, own, ref):
        d = self.dimsize
        total = fractions.Fraction(0)
        if not self.nb:                         # exponent 0: c = 1
            total += fractions.Fraction(sum(o == r for o, r in zip(own, ref)), d)
        for dx, dy in self.rings:               # w(d) = 1: the order cannot matter
            other = self.world[(x + dx - 1) % self.side + 1, (y + dy - 1) % self.side + 1]
            total += fractions.Fraction(sum(own[i] == other[i] for i in range(d)), d)
        return total

    def trial(self, x, y):
        traits = self.world[x, y]
        ref = traits[: self.dimsize]
        before = self.score(x, y, ref, ref)
        own = list(ref)
        for i in range(self.dimsize):           # exactly DimSize draws
            if self.generator.real() < self.pmutation:
                own[i] ^= 1
        if self.score(x, y, own, ref) > before:
            traits[: self.dimsize] = own
            return 1
        return 0

    def rounds(self):
        """Yields (round, improved, entropy) from round 0 on, then the stop reasons."""
        yield 0, None, entropy(self.freq, self.agents)
        round_number = 0
        while True:
            round_number += 1
            order = list(range(1, self.agents + 1))
            for _ in range(10 * self.agents):   # 20 N draws, a before b
                a = self.generator.integer(self.agents)
                b = self.generator.integer(self.agents)
                order[a], order[b] = order[b], order[a]
            improved = 0
            for n in order:
                improved += self.trial((n - 1) % self.side + 1, (n - 1) // self.side + 1)
            self.freq = self.census()
            reasons = ["round-limit"] if round_number >= self.max_rounds else []
            yield round_number, improved, entropy(self.freq, self.agents)
            self.history = [improved] + self.history[:4]
            if sum(self.history[:3]) == 0:
                reasons.append("no-change")
            if max(self.freq) == self.agents:
                reasons.append("uniform")
            if reasons:
                self.stop_reasons = "+".join(reasons)
                return


def split_mix(base, index):
    z = (base + (index + 1) * 0x9E3779B97F4A7C15) & MASK64
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
    return z ^ (z >> 31)


SWEEPS = [
    # Small worlds, every initial form, both exact distances, every power-of-two DimSize.
    ["--size", "5,7", "--radius", "2", "--distance", "nb,0", "--dimsize", "1,2,4",
     "--initial-dist", "0.4,3:1:1:3", "--pmutation", "0.5", "--rounds", "40", "--seed", "11"],
    # The edges of the mutation probability: nothing ever changes, or every trait flips.
    ["--size", "5", "--radius", "2", "--distance", "nb,0", "--dimsize", "2",
     "--initial-dist", "0.5", "--pmutation", "0,1", "--rounds", "3", "--seed", "12"],
]


@pytest.fixture(scope="module")
def sweeps(tmp_path_factory):
    made = []
    for k, options in enumerate(SWEEPS):
        folder = tmp_path_factory.mktemp(f"sweep{k}")
        subprocess.run([CLI, "sweep", *options, "--out", str(folder / "out"), "--threads", "2"], check=True,
                       capture_output=True)
        runs = list(csv.DictReader(open(folder / "out" / "runs.csv")))
        rounds = {}
        for row in csv.DictReader(open(folder / "out" / "rounds.csv")):
            rounds.setdefault(row["run"], []).append(row)
        made.append((int(options[options.index("--seed") + 1]), runs, rounds))
    return made


def test_the_document_makes_the_runners_runs_round_by_round(sweeps):
    reasons_seen = set()
    for _, runs, rounds in sweeps:
        for run in runs:
            model = Model(int(run["size"]), int(run["radius"]), int(run["dimsize"]), run["initial_dist"],
                          run["distance"], float(run["pmutation"]), int(run["rounds"]), int(run["seed"]))
            made = list(model.rounds())
            shown = [(int(r["round"]), int(r["improved"]) if r["improved"] else None, float(r["entropy"]))
                     for r in rounds[run["run"]]]
            assert made == shown, f"run {run['run']}"
            assert model.stop_reasons == run["stop_reason"], f"run {run['run']}"
            assert int(run["rounds_performed"]) == made[-1][0]
            freq = [int(run[f"freq{s}"]) for s in range(1, (1 << int(run["dimsize"])) + 1)]
            assert freq == model.freq
            reasons_seen.update(model.stop_reasons.split("+"))
    # The cases reach every stop rule, so each is held to the document.
    assert reasons_seen == {"round-limit", "no-change", "uniform"}


def test_the_log_is_the_document_s_lines(tmp_path):
    model = Model(7, 3, 2, "0.4", "0", 0.5, 30, 5)
    lines = [f"{r} : {h:.4f}" if improved is None else f"{r} : {improved}  {h:.4f}"
             for r, improved, h in model.rounds()]
    log = subprocess.run([CLI, "run", "--size", "7", "--radius", "3", "--distance", "0", "--rounds", "30",
                          "--seed", "5"], capture_output=True, text=True, check=True).stdout.splitlines()
    assert log == lines + ["Normal End of Job"]


def test_a_sweeps_seeds_are_the_documented_split_mix_draws(sweeps):
    for base, runs, _ in sweeps:
        for run in runs:
            assert int(run["seed"]) == split_mix(base, int(run["run"]))


def test_without_changes_a_run_ends_after_its_first_round(sweeps):
    _, runs, _ = sweeps[1]
    still = [run for run in runs if run["pmutation"] == "0"]
    assert still and all(run["rounds_performed"] == "1" and run["stop_reason"] == "no-change" for run in still)
