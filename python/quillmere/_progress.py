# SPDX-License-Identifier: MIT
"""A sweep's progress bar: tqdm's (in a notebook its widget) when installed."""


def _tqdm():
    try:
        from tqdm.auto import tqdm
    except ImportError:
        return None
    return tqdm


class ProgressBar:
    """Shows runs done of all; update(done, total) is called with done 0
    before the first run and after each run."""

    def __init__(self, enabled):
        self._tqdm = _tqdm() if enabled else None
        self._bar = None

    def update(self, done, total):
        if self._tqdm is None:
            return
        if self._bar is None:
            self._bar = self._tqdm(total=total, unit="run", desc="sweep")
        self._bar.update(done - self._bar.n)

    def __enter__(self):
        return self

    def __exit__(self, *exc_info):
        if self._bar is not None:
            self._bar.close()
