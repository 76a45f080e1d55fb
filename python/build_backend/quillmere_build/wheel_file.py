# SPDX-License-Identifier: MIT
"""Wheels (the binary distribution format): the files under their names in
site-packages, then the dist-info folder whose RECORD lists every file
with its hash, so that pip can show and uninstall what it installed."""

import base64
import hashlib
import os
import sys
import sysconfig
import time
import zipfile

GENERATOR = "quillmere_build"


class WheelError(Exception):
    pass


def tag():
    """interpreter-abi-platform of a wheel holding an extension built for
    this interpreter, e.g. cp311-cp311-linux_x86_64."""
    if sys.implementation.name != "cpython":
        raise WheelError("the module is built for CPython, not "
                         f"{sys.implementation.name}")
    interpreter = f"cp{sys.version_info.major}{sys.version_info.minor}"
    # EXT_SUFFIX: .cpython-311-x86_64-linux-gnu.so (cpython-311d-... for a
    # debug build).
    abi = "cp" + sysconfig.get_config_var("EXT_SUFFIX").split("-")[1]
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"{interpreter}-{abi}-{platform}"


def files_under(folder):
    """{name in the wheel: contents} of every file under folder."""
    files = {}
    for directory, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(directory, name)
            with open(path, "rb") as file:
                files[os.path.relpath(path, folder)] = file.read()
    return files


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest())
    return f"{name},sha256={digest.rstrip(b'=').decode()},{len(data)}\n"


def _zip_entry(name):
    # A fixed date (or SOURCE_DATE_EPOCH's) makes a rebuild byte for byte
    # the same wheel.
    stamp = time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", 315532800)))
    entry = zipfile.ZipInfo(name, date_time=stamp[:6])
    entry.external_attr = 0o100644 << 16
    entry.compress_type = zipfile.ZIP_DEFLATED
    return entry


def write_wheel(directory, project, files):
    """Writes the wheel of project holding files ({name: contents}) into
    directory; returns its file name."""
    wheel_tag = tag()
    dist_info = f"{project.distribution}-{project.version}.dist-info"
    contents = dict(sorted(files.items()))
    contents[f"{dist_info}/METADATA"] = project.metadata().encode()
    contents[f"{dist_info}/WHEEL"] = (
        f"Wheel-Version: 1.0\nGenerator: {GENERATOR}\n"
        f"Root-Is-Purelib: false\nTag: {wheel_tag}\n").encode()
    record = f"{dist_info}/RECORD"
    contents[record] = ("".join(_record_line(name, data)
                                for name, data in contents.items())
                        + f"{record},,\n").encode()
    name = f"{project.distribution}-{project.version}-{wheel_tag}.whl"
    directory.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(directory / name, "w") as wheel:
        for member, data in contents.items():
            wheel.writestr(_zip_entry(member), data)
    return name
