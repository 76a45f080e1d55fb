# SPDX-License-Identifier: MIT
"""The runner's tables as pandas data frames, or without pandas as dicts."""


def table(columns):
    """A DataFrame of the named NumPy columns, in their order, when pandas is
    installed; else the dict of columns itself. pandas is imported only
    here, so that importing quillmere stays quick."""
    try:
        import pandas
    except ImportError:
        return columns
    return pandas.DataFrame(columns)
