# SPDX-License-Identifier: MIT
"""Ctrl-C stops a long run or sweep between two trials: KeyboardInterrupt
is raised within moments, not when the work would have ended."""

import os
import signal
import subprocess
import sys
import time

import pytest

# Each would take hours: only an interrupt ends them within the test.
CALLS = {
    "run": "quillmere.run(size=500, radius=12, rounds=100000, seed=1)",
    "sweep": "quillmere.sweep(size=400, radius=12, rounds=100000, "
             "replicates=4, threads=2, seed=1, progress=False)",
}

SCRIPT = """
import sys, quillmere
print("started", flush=True)
try:
    {call}
except KeyboardInterrupt:
    print("interrupted", flush=True)
    sys.exit(0)
print("finished", flush=True)
"""


@pytest.mark.parametrize("name", sorted(CALLS))
def test_ctrl_c_raises_keyboard_interrupt_promptly(name):
    child = subprocess.Popen(
        [sys.executable, "-c", SCRIPT.format(call=CALLS[name])],
        stdout=subprocess.PIPE, text=True, env=os.environ.copy())
    try:
        assert child.stdout.readline().strip() == "started"
        time.sleep(1.0)  # well into the work
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=60)
    finally:
        child.kill()
    assert child.returncode == 0
    assert out.strip() == "interrupted"
