# SPDX-License-Identifier: MIT
"""The package as pip installs it from the sources into a fresh virtual
environment, offline and taking the module from this build: dist-info that
pip and importlib.metadata see, the same runs as the build tree's module,
nothing left after `pip uninstall`; its wheel, an editable install, and the
backend's reading of pyproject.toml where Python has no tomllib."""

import base64
import hashlib
import json
import sys
import tomllib
import zipfile

import pytest

import quillmere
from package_fixtures import Environment, checkout, extension_name

# No index (nothing is fetched), no isolation (the build needs nothing the
# test's interpreter lacks), no cache (nothing written to the user's).
OFFLINE = ("--no-index", "--no-build-isolation", "--no-cache-dir")

INSTALLED = """
import importlib.metadata, json
import quillmere
result = quillmere.run(seed=1)
distribution = importlib.metadata.distribution("quillmere")
print(json.dumps({
    "file": quillmere.__file__, "version": quillmere.__version__,
    "metadata_version": importlib.metadata.version("quillmere"),
    "requires": distribution.requires,
    "recorded": sorted(str(file) for file in distribution.files),
    "rounds": result.rounds.to_csv(), "stop": result.stop_reasons}))
"""


@pytest.fixture(scope="module")
def sources():
    return checkout()


def install(environment, sources, *options):
    source, build, _ = sources
    environment.pip("install", *OFFLINE, "--config-settings",
                    f"build-dir={build}", *options, source, cwd=source)


@pytest.fixture(scope="module")
def installed(sources, tmp_path_factory):
    environment = Environment(tmp_path_factory.mktemp("venv"))
    install(environment, sources)
    return environment


def test_the_installed_package_runs_as_the_build_trees(installed, sources):
    seen = json.loads(installed.run(INSTALLED))
    version = sources[2]
    assert seen["file"] == str(installed.site / "quillmere" / "__init__.py")
    assert (seen["version"], seen["metadata_version"]) == (version, version)
    assert sorted(seen["requires"]) == ["numpy<2", "pandas"]
    expected = quillmere.run(seed=1)
    assert (seen["rounds"], seen["stop"]) == (expected.rounds.to_csv(),
                                              list(expected.stop_reasons))


def test_the_dist_info_records_every_installed_file(installed):
    seen = json.loads(installed.run(INSTALLED))
    on_disk = {str(path.relative_to(installed.site))
               for folder in ("quillmere", f"quillmere-{quillmere.__version__}"
                              ".dist-info")
               for path in (installed.site / folder).rglob("*")
               if path.is_file() and "__pycache__" not in path.parts}
    assert on_disk == {name for name in seen["recorded"]
                       if "__pycache__" not in name}
    assert f"quillmere/{extension_name()}" in on_disk


def test_pip_shows_the_package(installed, sources):
    shown = dict(line.split(": ", 1) for line in
                 installed.pip("show", "quillmere").stdout.splitlines()
                 if ": " in line)
    assert shown["Name"] == "quillmere"
    assert shown["Version"] == sources[2]
    assert shown["Location"] == str(installed.site)
    assert shown["Requires"] == "numpy, pandas"


def test_pip_uninstall_leaves_nothing(sources, tmp_path):
    environment = Environment(tmp_path / "venv")
    before = set(environment.site.iterdir())
    install(environment, sources)
    assert set(environment.site.iterdir()) != before
    environment.pip("uninstall", "--yes", "quillmere")
    assert set(environment.site.iterdir()) == before
    assert environment.pip("show", "quillmere", check=False).returncode != 0


def test_the_wheel_records_each_file_with_its_hash(sources, tmp_path):
    source, build, version = sources
    environment = Environment(tmp_path / "venv")
    environment.pip("wheel", *OFFLINE, "--no-deps", "--config-settings",
                    f"build-dir={build}", "--wheel-dir", tmp_path / "wheels",
                    source, cwd=source)
    [wheel] = (tmp_path / "wheels").iterdir()
    assert wheel.name.startswith(f"quillmere-{version}-")
    with zipfile.ZipFile(wheel) as archive:
        record = archive.read(f"quillmere-{version}.dist-info/RECORD")
        rows = [line.split(",") for line in record.decode().splitlines()]
        listed = {name: (digest, size) for name, digest, size in rows}
        members = {name: archive.read(name) for name in archive.namelist()}
    assert set(listed) == set(members)
    for name, data in members.items():
        if not name.endswith("/RECORD"):
            digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest())
            assert listed[name] == (
                "sha256=" + digest.rstrip(b"=").decode(), str(len(data)))
    assert f"quillmere/{extension_name()}" in members


def test_an_editable_install_is_the_build_trees_package(sources, tmp_path):
    source, build, _ = sources
    environment = Environment(tmp_path / "venv")
    before = set(environment.site.iterdir())
    install(environment, sources, "--editable")
    assert environment.run("import quillmere; print(quillmere.__file__)",
                           cwd=tmp_path) == str(
        build / "python" / "quillmere" / "__init__.py")
    shown = environment.pip("show", "quillmere").stdout
    assert f"Editable project location: {source}" in shown.splitlines()
    environment.pip("uninstall", "--yes", "quillmere")
    assert set(environment.site.iterdir()) == before


def test_a_folder_that_is_no_build_is_refused_in_a_line(sources, tmp_path):
    source = sources[0]
    environment = Environment(tmp_path / "venv")
    failed = environment.pip("install", *OFFLINE, "--config-settings",
                             f"build-dir={tmp_path}", source, cwd=source,
                             check=False)
    assert failed.returncode != 0
    assert (f"build-dir {tmp_path} is not a configured CMake build"
            in failed.stdout + failed.stderr)


@pytest.fixture(scope="module")
def toml_subset(sources):
    sys.path.insert(0, str(sources[0] / "python" / "build_backend"))
    from quillmere_build import toml_subset
    return toml_subset


READ_AS_TOMLLIB_DOES = [
    '[project]\nname = "quillmere"  # a comment\n',
    '[a.b]\nkey = "text # not a comment, \\"quoted\\""\n',
    '[a]\nlist = [\n  "numpy<2",  # why\n  "pandas",\n]\nafter = []\n',
    '[a]\n"quoted-key" = ["x", "y"]\n[b]\nc = "d"\n',
]


@pytest.mark.parametrize("text", READ_AS_TOMLLIB_DOES)
def test_the_older_interpreters_reader_reads_as_tomllib_does(toml_subset,
                                                              text):
    assert toml_subset.loads(text) == tomllib.loads(text)


def test_the_older_interpreters_reader_reads_pyproject_toml(toml_subset,
                                                            sources):
    with open(sources[0] / "pyproject.toml", "rb") as file:
        expected = tomllib.load(file)
    with open(sources[0] / "pyproject.toml", "rb") as file:
        assert toml_subset.load(file) == expected


@pytest.mark.parametrize("text, line", [
    ("[a]\nnumber = 3\n", 2), ("[a]\ntable = {b = 'c'}\n", 2),
    ("[a]\n\nlist = [\n  'single',\n]\n", 3),
    ('[a]\nlist = [\n  "open"\n', 2), ("[a]\nnot a pair\n", 2)])
def test_the_older_interpreters_reader_refuses_the_rest_by_line(
        toml_subset, text, line):
    with pytest.raises(ValueError, match=f"^pyproject.toml line {line}: "):
        toml_subset.loads(text)
