# SPDX-License-Identifier: MIT
"""A reader of the part of TOML that pyproject.toml uses, for interpreters
before 3.11 (which have no tomllib, and an isolated build has no tomli):
tables, and keys holding a basic string or an array of them. Anything else
is refused with its line."""

import json
import re

KEY = re.compile(r'^\s*([A-Za-z0-9_-]+|"[^"]*")\s*=\s*(.*)$')
TABLE = re.compile(r"^\s*\[\s*([A-Za-z0-9_.-]+)\s*\]\s*$")


def _without_comment(line):
    """The line up to a # outside a string; TOML basic strings only."""
    inside = escaped = False
    for place, char in enumerate(line):
        if inside and escaped:
            escaped = False
        elif inside and char == "\\":
            escaped = True
        elif char == '"':
            inside = not inside
        elif char == "#" and not inside:
            return line[:place]
    return line


def _value(text, number):
    # A basic string or an array of them reads as JSON once an array's
    # closing comma is gone.
    text = re.sub(r",\s*]$", "]", text.strip())
    try:
        value = json.loads(text)
    except ValueError:
        value = None
    if isinstance(value, str) or (isinstance(value, list) and all(
            isinstance(item, str) for item in value)):
        return value
    raise ValueError(f"pyproject.toml line {number}: only strings and "
                     "arrays of strings are read before Python 3.11")


def loads(text):
    document = {}
    table = document
    key, pending, start = None, "", 0  # an array over several lines
    for number, line in enumerate(text.splitlines(), 1):
        line = _without_comment(line).strip()
        if pending:
            pending += " " + line
            if pending.count("[") == pending.count("]"):
                table[key] = _value(pending, start)
                pending = ""
            continue
        if not line:
            continue
        header = TABLE.match(line)
        if header:
            table = document
            for part in header.group(1).split("."):
                table = table.setdefault(part, {})
            continue
        pair = KEY.match(line)
        if not pair:
            raise ValueError(f"pyproject.toml line {number}: "
                             "neither a [table] nor a key = value")
        key, value = pair.group(1).strip('"'), pair.group(2).strip()
        if value.startswith("[") and value.count("[") != value.count("]"):
            pending, start = value, number
        else:
            table[key] = _value(value, number)
    if pending:
        raise ValueError(f"pyproject.toml line {start}: an array that is "
                         "never closed")
    return document


def load(file):
    return loads(file.read().decode("utf-8"))
