# SPDX-License-Identifier: MIT
"""The package's metadata: pyproject.toml's [project] table, with the
version from the one place the project keeps it, CMakeLists.txt's
`project(... VERSION ...)`."""

import dataclasses
import pathlib
import re

try:
    import tomllib
except ImportError:  # Python before 3.11
    from quillmere_build import toml_subset as tomllib

# The [project] keys this backend writes into the metadata; any other would
# be dropped without a word, so it is refused instead.
KNOWN_KEYS = {"name", "dynamic", "description", "requires-python",
              "dependencies", "optional-dependencies"}


class ProjectError(Exception):
    pass


@dataclasses.dataclass(frozen=True)
class Project:
    name: str
    version: str
    description: str
    requires_python: str
    dependencies: tuple
    optional_dependencies: dict

    @property
    def distribution(self):
        """The name as wheel and dist-info file names spell it."""
        return re.sub(r"[-_.]+", "_", self.name).lower()

    def metadata(self):
        """The METADATA (core metadata 2.1) text."""
        lines = ["Metadata-Version: 2.1", f"Name: {self.name}",
                 f"Version: {self.version}"]
        if self.description:
            lines.append(f"Summary: {self.description}")
        if self.requires_python:
            lines.append(f"Requires-Python: {self.requires_python}")
        lines += [f"Requires-Dist: {requirement}"
                  for requirement in self.dependencies]
        for extra, requirements in self.optional_dependencies.items():
            lines.append(f"Provides-Extra: {extra}")
            lines += [f'Requires-Dist: {requirement}; extra == "{extra}"'
                      for requirement in requirements]
        return "\n".join(lines) + "\n"


def cmake_version(source):
    text = (source / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"^project\(\s*\w+\s+VERSION\s+([0-9]+(?:\.[0-9]+)*)",
                      text, re.MULTILINE)
    if not found:
        raise ProjectError("CMakeLists.txt: no project(NAME VERSION X.Y.Z) "
                           "to take the version from")
    return found.group(1)


def read(source):
    source = pathlib.Path(source)
    with open(source / "pyproject.toml", "rb") as file:
        table = tomllib.load(file).get("project", {})
    unknown = sorted(set(table) - KNOWN_KEYS)
    if unknown:
        raise ProjectError("pyproject.toml: this backend does not write "
                           f"[project] {', '.join(unknown)}")
    if table.get("dynamic") != ["version"]:
        raise ProjectError('pyproject.toml: [project] dynamic must be '
                           '["version"] (it comes from CMakeLists.txt)')
    return Project(
        name=table["name"], version=cmake_version(source),
        description=table.get("description", ""),
        requires_python=table.get("requires-python", ""),
        dependencies=tuple(table.get("dependencies", ())),
        optional_dependencies=dict(table.get("optional-dependencies", {})))
