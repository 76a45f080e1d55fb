# SPDX-License-Identifier: MIT
"""Settings as Python numbers or the runner's spellings; anything else is
refused with the setting's name and what it allows."""

import re

import numpy as np
import pandas.testing
import pytest

import quillmere

ROUNDS = "is not a positive whole number"
PROBABILITY = "is not a probability from 0 to 1"
DIMSIZES = "is not a whole number of traits from 1 to 10"
DISTRIBUTIONS = ("is not a trait threshold from 0 to 1 (such as 0.4) or shares "
                 "of the trait pairs 11:10:01:00 in eighths that sum to 8 "
                 "(such as 3:1:1:3)")
DISTANCES = "is not nb or a whole exponent from 0 to 8"
REAL_EXPONENT = (DISTANCES + " (real exponents are refused: d^e could not be "
                 "formed to the same bits on every platform)")

# (setting, value, the ValueError's message)
BAD_VALUES = [
    ("rounds", 0, f"rounds: '0' {ROUNDS}"),
    ("rounds", 2.5, f"rounds: '2.5' {ROUNDS}"),
    ("rounds", "fifty", f"rounds: 'fifty' {ROUNDS}"),
    ("pmutation", 1.5, f"pmutation: '1.5' {PROBABILITY}"),
    ("pmutation", float("nan"), f"pmutation: 'nan' {PROBABILITY}"),
    ("pmutation", "-0.1", f"pmutation: '-0.1' {PROBABILITY}"),
    ("dimsize", 11, f"dimsize: '11' {DIMSIZES}"),
    ("dimsize", 0, f"dimsize: '0' {DIMSIZES}"),
    ("dimsize", True, f"dimsize: 'True' {DIMSIZES}"),
    ("dimsize", np.bool_(True), f"dimsize: 'True' {DIMSIZES}"),
    ("initial_dist", "2:2:2:1", "initial_dist: '2:2:2:1' has shares summing "
                                "to 7 eighths, not 8"),
    ("initial_dist", 1.45, f"initial_dist: '1.45' {DISTRIBUTIONS}"),
    ("initial_dist", "0.4:0.6", f"initial_dist: '0.4:0.6' {DISTRIBUTIONS}"),
    ("distance", 9, f"distance: '9' {DISTANCES}"),
    ("distance", 2.5, f"distance: '2.5' {REAL_EXPONENT}"),
    ("distance", 9.0, f"distance: '9.0' {DISTANCES}"),
    ("distance", "NB", f"distance: 'NB' {DISTANCES}"),
    ("distance", None, f"distance: 'None' {DISTANCES}"),
    ("size", 4, "size: '4' is not a side from 5 to 2000"),
    ("size", 2001, "size: '2001' is not a side from 5 to 2000"),
    ("radius", 0, "radius: '0' is not max or a whole number from 1 "
                  "(below half the side)"),
    ("radius", 25, "radius: 25 does not fit a side of 50 (rings must stay "
                   "below half the side: at most 24)"),
]


def sweep(**kwargs):
    return quillmere.sweep(progress=False, **kwargs)


@pytest.mark.parametrize("function", [quillmere.run, sweep])
@pytest.mark.parametrize("setting, value, message", BAD_VALUES)
def test_a_bad_value_names_the_setting_and_what_it_allows(
        function, setting, value, message):
    with pytest.raises(ValueError, match=f"^{re.escape(message)}$"):
        function(**{setting: value})


# (keyword arguments of sweep, the ValueError's message)
BAD_LISTS = [
    (dict(distance=[]), "distance: the list is empty"),
    (dict(distance=[4, "4"]), "distance: '4' is listed twice"),
    (dict(pmutation=[0.5, "0.50"]), "pmutation: '0.50' is listed twice"),
    (dict(distance=["nb", 9]), f"distance: '9' {DISTANCES}"),
    (dict(distance=["0,4"]), f"distance: '0,4' {DISTANCES}"),
    (dict(rounds=[[50]]), f"rounds: '[50]' {ROUNDS}"),
    (dict(size=[20, 50], radius=[5, 12]),
     "radius: 12 does not fit a side of 20 (rings must stay below half the "
     "side: at most 9)"),
]


@pytest.mark.parametrize("kwargs, message", BAD_LISTS)
def test_a_bad_list_is_refused(kwargs, message):
    with pytest.raises(ValueError, match=f"^{re.escape(message)}$"):
        sweep(**kwargs)


def test_a_run_takes_one_value_per_setting():
    with pytest.raises(ValueError,
                       match=re.escape(f"distance: '[0, 4]' {DISTANCES}")):
        quillmere.run(distance=[0, 4])


SEEDS = "is not a whole number from 0 to 2^64-1"

# (keyword arguments, the ValueError's message)
BAD_NUMBERS = [
    (dict(seed=-1), f"seed: -1 {SEEDS}"),
    (dict(seed=2**64), f"seed: {2**64} {SEEDS}"),
    (dict(seed=1.0), f"seed: 1.0 {SEEDS}"),
    (dict(seed="1"), f"seed: '1' {SEEDS}"),
    (dict(seed=True), f"seed: True {SEEDS}"),
    (dict(replicates=0),
     "replicates: 0 is not a whole number from 1 to 1000000"),
    (dict(threads=0), "threads: 0 is not a whole number from 1 to 1024"),
]


@pytest.mark.parametrize("kwargs, message", BAD_NUMBERS)
def test_bad_seeds_replicates_and_threads_are_refused(kwargs, message):
    with pytest.raises(ValueError, match=f"^{re.escape(message)}$"):
        sweep(**kwargs)


def test_numbers_spellings_and_numpy_values_make_the_same_sweep():
    numbers = sweep(rounds=[3, 4], pmutation=0.2, dimsize=4,
                    initial_dist=0.5, distance=[0, 4], seed=9)
    spellings = sweep(rounds=["3", "4"], pmutation="0.2", dimsize="4",
                      initial_dist="0.5", distance=("0", "4"), seed=9)
    numpy_values = sweep(rounds=np.array([3, 4]), pmutation=np.float64(0.2),
                         dimsize=np.int8(4), initial_dist=np.float64(0.5),
                         distance=range(0, 5, 4), seed=np.uint64(9))
    for other in (spellings, numpy_values):
        for table, other_table in zip(numbers, other):
            pandas.testing.assert_frame_equal(table, other_table)


def test_any_probability_is_a_mutation_probability():
    runs, _ = sweep(rounds=2, pmutation=[0, 0.3, 1], seed=1)
    assert list(runs["pmutation"]) == [0, 0.3, 1]


# An array's items are new objects, freed once nothing holds them.
@pytest.mark.parametrize("array, values", [
    (np.linspace(0, 1, 3), [0, 0.5, 1]),
    (np.array([0.25, 0.75], dtype=np.float32), [0.25, 0.75]),
    (np.array([3, 4], dtype=np.int64), [3, 4]),
])
def test_an_array_is_the_list_of_its_values(array, values):
    setting = "rounds" if array.dtype.kind == "i" else "pmutation"
    fixed = {} if setting == "rounds" else {"rounds": 2}
    by_array = sweep(**fixed, **{setting: array}, seed=4)
    by_list = sweep(**fixed, **{setting: values}, seed=4)
    for table, other in zip(by_array, by_list):
        pandas.testing.assert_frame_equal(table, other)


def test_refused_arrays_leave_the_module_sound():
    for _ in range(20):
        with pytest.raises(ValueError, match="distance: '9.0'"):
            sweep(distance=np.array([0.0, 9.0]))
    runs, _ = sweep(rounds=[1, 2, 3], seed=1)
    assert len(runs) == 3


# Whole numbers as pandas and NumPy hold them (floats with a zero fraction,
# NumPy integers) are the whole numbers they stand for.
@pytest.mark.parametrize("kwargs", [
    dict(rounds=5.0, dimsize=4.0, distance=2.0, size=20.0, radius=6.0),
    dict(rounds=np.int64(5), dimsize=np.float64(4), distance=np.int32(2),
         size=np.uint16(20), radius=np.float32(6)),
])
def test_whole_numbers_held_as_floats_are_whole_numbers(kwargs):
    expected = quillmere.run(rounds=5, dimsize=4, distance=2, size=20, radius=6,
                             seed=3)
    assert quillmere.run(**kwargs, seed=3).log == expected.log
