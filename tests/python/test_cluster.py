# SPDX-License-Identifier: MIT
"""Sweeps on a Dask cluster of worker processes equal local sweeps."""

import os
import signal
import threading
import time

import pandas as pd
import pytest

import quillmere

distributed = pytest.importorskip("distributed")

PLAN = dict(distance=["nb", 4], dimsize=[1, 2], replicates=3, rounds=20,
            seed=2024)


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1,
                                       processes=True, dashboard_address=None)
    with distributed.Client(cluster) as c:
        yield c
    cluster.close()


def assert_same_tables(a, b):
    for left, right in zip(a, b):
        pd.testing.assert_frame_equal(left, right)


@pytest.mark.parametrize("chunks", [None, 1, 5, 100])
def test_a_cluster_sweep_equals_a_local_one(client, chunks):
    local = quillmere.sweep(**PLAN, progress=False)
    remote = quillmere.sweep(**PLAN, progress=False, client=client,
                             chunks=chunks)
    assert_same_tables(local, remote)
    assert remote[0].attrs["seed"] == 2024


def test_a_sweep_survives_a_worker_killed_during_it(client):
    plan = dict(PLAN, replicates=8, rounds=200, size=80, radius=20,
                pmutation=0.1)
    local = quillmere.sweep(**plan, progress=False)
    address, victim = sorted(client.run(os.getpid).items())[0]
    killed = threading.Event()

    def kill_while_it_works():
        # Only a worker holding a task makes the scheduler send that task
        # again; a kill after the sweep would prove nothing.
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if client.processing([address]).get(address):
                os.kill(victim, signal.SIGKILL)
                killed.set()
                return
            time.sleep(0.01)

    killer = threading.Thread(target=kill_while_it_works)
    killer.start()
    remote = quillmere.sweep(**plan, progress=False, client=client,
                             chunks=8)
    killer.join()
    assert killed.is_set()
    assert_same_tables(local, remote)


def test_bad_settings_are_refused_before_anything_is_sent(client):
    with pytest.raises(ValueError, match="distance"):
        quillmere.sweep(distance=[9], progress=False, client=client)
