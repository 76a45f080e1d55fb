# SPDX-License-Identifier: MIT
"""What `cmake --install` puts beside the programs: a manual page for each
program and runner command, made from its --help, and the runner's bash
completion, found by bash-completion's own loader and completing every
command, every option --help lists and the values of listed options."""

import os
import pathlib
import re
import shutil
import subprocess

import pytest

BUILD = pathlib.Path(os.environ["QUILLMERE_BUILD_DIR"])
WINDOW = os.environ.get("QUILLMERE_WINDOW") == "ON"
COMMANDS = ["run", "sweep", "merge", "stats"]
LOADER = pathlib.Path("/usr/share/bash-completion/bash_completion")


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    prefix = tmp_path_factory.mktemp("prefix")
    subprocess.run(["cmake", "--install", str(BUILD), "--prefix", str(prefix)], check=True, capture_output=True)
    return prefix


def runner(prefix):
    return str(prefix / "bin" / "quillmere-cli")


def help_text(prefix, command):
    return subprocess.run([runner(prefix), *([command] if command else []), "--help"],
                          capture_output=True, text=True, check=True).stdout


def listed_options(help):
    """Each option name of the help's option lines, with its listed values."""
    options = {}
    for line in help.splitlines():
        found = re.match(r"  (-\S+)(?: (\S+))?", line)
        if not found:
            continue
        values = re.search(r":\{(.*)\}$", found.group(2) or "")
        for name in found.group(1).split(","):
            options[name] = values.group(1).split(",") if values else []
    return options


def pages():
    names = ["quillmere-cli"] + [f"quillmere-cli-{command}" for command in COMMANDS]
    return names + (["quillmere"] if WINDOW else [])


@pytest.mark.parametrize("page", pages())
def test_each_program_and_command_has_its_page(prefix, page):
    text = (prefix / "share" / "man" / "man1" / f"{page}.1").read_text(encoding="utf-8")
    assert re.search(rf'^\.TH {re.escape(page.upper())} "1"', text, re.M)
    assert re.search(rf"^{re.escape(page)} \\- \S", text, re.M), "the NAME line"


@pytest.mark.parametrize("command", [None] + COMMANDS)
def test_a_page_describes_every_option_of_its_help(prefix, command):
    page = "quillmere-cli" + (f"-{command}" if command else "")
    text = (prefix / "share" / "man" / "man1" / f"{page}.1").read_text(encoding="utf-8").replace("\\-", "-")
    missing = [name for name in listed_options(help_text(prefix, command)) if name not in text]
    assert not missing


def test_the_window_page_says_how_to_run_without_it(prefix):
    if not WINDOW:
        pytest.skip("built without the window")
    text = (prefix / "share" / "man" / "man1" / "quillmere.1").read_text(encoding="utf-8").replace("\\-", "-")
    assert "--version" in text and "quillmere-cli" in text


def complete(prefix, words, loader=False):
    """COMPREPLY for the words, the last being the one completed."""
    quoted = " ".join("'" + w.replace("'", "'\\''") + "'" for w in words)
    if loader:
        # As an interactive shell finds it: by the command's name, on demand.
        setup = f"source {LOADER}; _completion_loader quillmere-cli;"
    else:
        setup = f"source '{prefix}/share/bash-completion/completions/quillmere-cli';"
    script = (f"{setup} COMP_WORDS=({quoted}); COMP_CWORD=$(( ${{#COMP_WORDS[@]}} - 1 ));"
              " $(complete -p quillmere-cli | sed 's/.* -F \\([^ ]*\\) .*/\\1/') quillmere-cli;"
              " printf '%s\\n' \"${COMPREPLY[@]}\"")
    environment = dict(os.environ, PATH=f"{prefix}/bin:{os.environ['PATH']}", XDG_DATA_DIRS=f"{prefix}/share")
    done = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], capture_output=True, text=True,
                          env=environment, cwd=prefix, check=True)
    return [line for line in done.stdout.splitlines() if line]


def test_bash_completion_loader_finds_the_installed_completion(prefix):
    if not LOADER.exists():
        pytest.skip("needs bash-completion")
    assert complete(prefix, ["quillmere-cli", ""], loader=True) == COMMANDS


def test_completion_offers_the_commands(prefix):
    assert complete(prefix, ["quillmere-cli", ""]) == COMMANDS
    assert complete(prefix, ["quillmere-cli", "s"]) == ["sweep", "stats"]


@pytest.mark.parametrize("command", [None] + COMMANDS)
def test_completion_offers_every_option_the_help_lists(prefix, command):
    options = listed_options(help_text(prefix, command))
    offered = complete(prefix, ["quillmere-cli", *([command] if command else []), "-"])
    assert sorted(offered) == sorted(options)


@pytest.mark.parametrize("command", COMMANDS)
def test_completion_offers_the_listed_values_of_an_option(prefix, command):
    for name, values in listed_options(help_text(prefix, command)).items():
        if values:
            assert complete(prefix, ["quillmere-cli", command, name, ""]) == values, name
            assert complete(prefix, ["quillmere-cli", command, name, "=", ""]) == values, name


def test_completion_offers_the_window_items_and_files_where_they_belong(prefix):
    (prefix / "design.csv").write_text("pmutation\n0.1\n")
    cases = [
        (["quillmere-cli", "run", "--distance", ""], ["nb", "0", "1", "2", "3", "4"]),
        (["quillmere-cli", "sweep", "--points", "des"], ["design.csv"]),
        (["quillmere-cli", "merge", "--out", "sha"], ["share"]),
        (["quillmere-cli", "stats", "desi"], ["design.csv"]),
        (["quillmere-cli", "run", "--seed", ""], []),
        (["quillmere-cli", "run", "--quiet", "--q"], ["--quiet"]),
    ]
    for words, expected in cases:
        assert complete(prefix, words) == expected, words
