# SPDX-License-Identifier: MIT
"""The source distribution: the project's files (the whole CMake project,
since the module is built from it) under NAME-VERSION/, with a PKG-INFO
beside them."""

import io
import os
import subprocess
import tarfile


def _project_files(source):
    """The files git tracks or does not ignore, or every file but the
    builds' outside a checkout (as in an unpacked source distribution)."""
    try:
        listed = subprocess.run(
            ["git", "-C", str(source), "ls-files", "-z", "--cached",
             "--others", "--exclude-standard"],
            check=True, capture_output=True).stdout.decode()
        return sorted(name for name in listed.split("\0")
                      if name and (source / name).is_file())
    except (OSError, subprocess.CalledProcessError):
        names = []
        for directory, folders, files in os.walk(source):
            folders[:] = [folder for folder in folders
                          if folder not in {".git", "build", "__pycache__"}]
            names += [os.path.relpath(os.path.join(directory, name), source)
                      for name in files]
        return sorted(name for name in names if name != "PKG-INFO")


def write_sdist(directory, source, project):
    """Writes NAME-VERSION.tar.gz into directory; returns its file name."""
    top = f"{project.distribution}-{project.version}"
    name = f"{top}.tar.gz"
    directory.mkdir(parents=True, exist_ok=True)
    with tarfile.open(directory / name, "w:gz",
                      format=tarfile.PAX_FORMAT) as archive:
        for file in _project_files(source):
            archive.add(source / file, arcname=f"{top}/{file}",
                        recursive=False)
        info = tarfile.TarInfo(f"{top}/PKG-INFO")
        data = project.metadata().encode()
        info.size, info.mode = len(data), 0o644
        archive.addfile(info, io.BytesIO(data))
    return name
