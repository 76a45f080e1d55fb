"""The runner's tables as pandas data frames, or without pandas as dicts."""

try:
    import pandas
except ImportError:
    pandas = None


def table(columns):
    """A DataFrame of the named NumPy columns, in their order, when pandas is
    installed; else the dict of columns itself."""
    if pandas is None:
        return columns
    return pandas.DataFrame(columns)
