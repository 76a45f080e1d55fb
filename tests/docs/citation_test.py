# SPDX-License-Identifier: MIT
"""CITATION.cff: valid by the CFF 1.2.0 schema, and naming the version that
the build carries (CMakeLists.txt's project version, which --version prints)."""

import datetime
import json
import os
import pathlib
import subprocess

import jsonschema
import pytest
import yaml

SOURCE = pathlib.Path(os.environ["QUILLMERE_SOURCE_DIR"])
SCHEMA = pathlib.Path(__file__).with_name("cff-schema-1.2.0.json")


def as_json(value):
    # The schema's own note: YAML dates are compared as strings.
    if isinstance(value, dict):
        return {key: as_json(item) for key, item in value.items()}
    if isinstance(value, list):
        return [as_json(item) for item in value]
    if isinstance(value, datetime.date):
        return value.isoformat()
    return value


@pytest.fixture(scope="module")
def citation():
    return as_json(yaml.safe_load((SOURCE / "CITATION.cff").read_text(encoding="utf-8")))


def validate(document):
    schema = json.loads(SCHEMA.read_text(encoding="utf-8"))
    jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker()).validate(document)


def test_citation_file_is_valid_by_the_schema(citation):
    validate(citation)


@pytest.mark.parametrize("spoil", [
    lambda c: c.pop("message"),
    lambda c: c.update({"cff-version": "1.1.0"}),
    lambda c: c.update({"date-released": "31 December 2026"}),
    lambda c: c.update({"license": "MIT-like"}),
    lambda c: c["authors"][0].update({"nmae": "x"}),
])
def test_the_schema_refuses_a_spoilt_copy(citation, spoil):
    # The committed schema really checks what matters to a citation.
    spoilt = json.loads(json.dumps(citation))
    spoil(spoilt)
    with pytest.raises(jsonschema.ValidationError):
        validate(spoilt)


def test_citation_names_the_project_version_everywhere(citation):
    version = os.environ["QUILLMERE_VERSION"]
    assert citation["version"] == version
    assert citation["preferred-citation"]["version"] == version
    printed = subprocess.run([os.environ["QUILLMERE_CLI"], "--version"], capture_output=True, text=True, check=True)
    assert printed.stdout.split()[:2] == ["quillmere", version]


def test_citation_credits_the_developers_under_the_licence_of_the_tree(citation):
    assert citation["authors"] == [{"name": "The Quillmere developers"}]
    assert citation["license"] == citation["preferred-citation"]["license"] == "MIT"
    licence = (SOURCE / "LICENSE").read_text(encoding="utf-8")
    assert licence.startswith("MIT License") and "the Quillmere developers" in licence


def test_the_model_reference_is_a_file_of_the_tree(citation):
    files = [reference["filename"] for reference in citation["references"]]
    assert "docs/model.md" in files
    for name in files:
        assert (SOURCE / name).is_file(), name
