# SPDX-License-Identifier: MIT
"""Sweeps and runs go on without the interpreter lock, so other Python
threads keep going meanwhile."""

import subprocess
import sys
import threading
import time

import quillmere

# Long enough that a few hundred yields of another thread end within it many
# times over (each run takes tens of milliseconds), short enough for a test.
LONG_SWEEP = dict(rounds=500, dimsize=4, distance=4, replicates=8, seed=1,
                  threads=1, progress=False)
YIELDS = 200


def other_thread_finishes_during(work):
    """Starts `work` on a thread; once it is about to begin, this thread
    gives the lock up YIELDS times (time.sleep(0) releases it), then says
    whether `work` was still under way. A call that kept the lock would hold
    this thread at its first yield until the call returned."""
    about_to_start = threading.Event()
    returned = threading.Event()

    def worker():
        about_to_start.set()
        work()
        returned.set()

    thread = threading.Thread(target=worker)
    thread.start()
    about_to_start.wait()
    for _ in range(YIELDS):
        time.sleep(0)
    still_running = not returned.is_set()
    thread.join()
    return still_running


def test_a_sweep_leaves_the_interpreter_to_other_threads():
    assert other_thread_finishes_during(lambda: quillmere.sweep(**LONG_SWEEP))


def test_a_run_leaves_the_interpreter_to_other_threads():
    assert other_thread_finishes_during(
        lambda: quillmere.run(rounds=500, dimsize=4, distance=4, seed=1))


def test_pictures_drawn_in_a_thread_that_has_ended_leave_a_clean_exit():
    script = ("import threading, quillmere\n"
              "t = threading.Thread(target=lambda: "
              "quillmere.run(seed=5, rounds=5).map_png())\n"
              "t.start(); t.join(); print('done')\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True,
                          text=True, timeout=120)
    assert (done.returncode, done.stdout) == (0, "done\n"), done.stderr
