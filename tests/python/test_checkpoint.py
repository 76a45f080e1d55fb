# SPDX-License-Identifier: MIT
"""Checkpoints from Python: a run split in two equals the run made whole,
and the files are the runner's."""

import pandas
import pandas.testing
import pytest

import quillmere

WHOLE = dict(rounds=9, seed=31, distance=2, dimsize=3, size=30, radius=7)


def test_a_split_run_equals_the_whole_run(tmp_path):
    whole = quillmere.run(**WHOLE, keep_worlds=True)
    first = quillmere.run(**dict(WHOLE, rounds=4), checkpoint=tmp_path / "cp")
    rest = quillmere.run(from_checkpoint=tmp_path / "cp", rounds=9,
                         keep_worlds=True)
    joined = pandas.concat([first.rounds, rest.rounds], ignore_index=True)
    pandas.testing.assert_frame_equal(joined, whole.rounds, check_exact=True)
    assert list(first.log[:-1]) + list(rest.log) == list(whole.log)
    assert (rest.world == whole.world).all()
    assert (rest.worlds == whole.worlds[5:]).all()
    with pytest.raises(ValueError, match="would lack its first rounds"):
        rest.map_png()


def test_the_runners_checkpoint_goes_on_in_python_and_back(cli, tmp_path):
    cli("run", "--seed", 31, "--rounds", 4, "--distance", 2, "--dimsize", 3,
        "--size", 30, "--radius", 7, "--checkpoint", tmp_path / "cli.cp")
    quillmere.run(**dict(WHOLE, rounds=4), checkpoint=tmp_path / "py.cp",
                  checkpoint_every=2)
    assert (tmp_path / "cli.cp").read_bytes() == (tmp_path / "py.cp").read_bytes()
    # The checkpoint's own limit is its round: nothing is left to run.
    assert list(quillmere.run(from_checkpoint=tmp_path / "cli.cp").log) == [
        "Normal End of Job"]
    rest = quillmere.run(from_checkpoint=tmp_path / "cli.cp", rounds=6)
    assert list(rest.rounds["round"]) == [5, 6]


@pytest.mark.parametrize("kwargs, message", [
    (dict(distance=0), "distance: a run going on from a checkpoint"),
    (dict(seed=3), "seed: a run going on from a checkpoint"),
    (dict(rounds=3), "past a round limit of 3"),
])
def test_a_run_from_a_checkpoint_refuses_other_settings(tmp_path, kwargs,
                                                         message):
    quillmere.run(**dict(WHOLE, rounds=4), checkpoint=tmp_path / "cp")
    with pytest.raises(ValueError, match=message):
        quillmere.run(from_checkpoint=tmp_path / "cp", **kwargs)


def test_a_damaged_checkpoint_is_refused(tmp_path):
    quillmere.run(**dict(WHOLE, rounds=2), checkpoint=tmp_path / "cp")
    data = bytearray((tmp_path / "cp").read_bytes())
    data[len(data) // 2] ^= 1
    (tmp_path / "cp").write_bytes(bytes(data))
    with pytest.raises(ValueError, match="from_checkpoint: checkpoint"):
        quillmere.run(from_checkpoint=tmp_path / "cp")


def test_a_checkpoint_into_a_pipe_goes_there_and_leaves_it_a_pipe(tmp_path):
    import os
    import stat
    quillmere.run(**dict(WHOLE, rounds=2), checkpoint=tmp_path / "file.cp")
    os.mkfifo(tmp_path / "fifo")
    reader = os.open(tmp_path / "fifo", os.O_RDONLY | os.O_NONBLOCK)
    try:
        quillmere.run(**dict(WHOLE, rounds=2), checkpoint=tmp_path / "fifo")
        piped = b""
        while chunk := os.read(reader, 65536):
            piped += chunk
    finally:
        os.close(reader)
    assert piped == (tmp_path / "file.cp").read_bytes()
    assert stat.S_ISFIFO(os.lstat(tmp_path / "fifo").st_mode)


def test_a_run_ended_at_round_0_leaves_no_other_runs_checkpoint(tmp_path):
    quillmere.run(**dict(WHOLE, rounds=2, seed=99), checkpoint=tmp_path / "cp")

    def stop_at_once(round, world, counts):
        raise quillmere.StopRun()
    quillmere.run(**WHOLE, checkpoint=tmp_path / "cp", on_round=stop_at_once)
    assert not (tmp_path / "cp").exists()


@pytest.mark.parametrize("name", ["rel.cp", b"rel.cp"])
def test_a_checkpoint_is_named_as_open_names_files(tmp_path, monkeypatch,
                                                   name):
    import pathlib
    monkeypatch.chdir(tmp_path)
    quillmere.run(**dict(WHOLE, rounds=2), checkpoint=name)
    assert [p.name for p in tmp_path.iterdir()] == ["rel.cp"]
    rest = quillmere.run(from_checkpoint=name, rounds=3)
    assert list(rest.rounds["round"]) == [3]
    quillmere.run(**dict(WHOLE, rounds=2),
                  checkpoint=pathlib.Path(name if isinstance(name, str)
                                          else name.decode()))
    with pytest.raises(TypeError):
        quillmere.run(**dict(WHOLE, rounds=2), checkpoint=5)
