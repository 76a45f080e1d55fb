# SPDX-License-Identifier: MIT
"""The documentation's links lead somewhere: every relative link and picture
of the front page, the changelog and docs/ names a file of the tree, and a
#heading one of that page's headings (as GitHub makes their anchors); every
page of docs/ is in its index, and a page's contents list names its
sections, in order."""

import os
import pathlib
import re

import pytest

SOURCE = pathlib.Path(os.environ["QUILLMERE_SOURCE_DIR"])
PAGES = [SOURCE / "README.md", SOURCE / "CHANGELOG.md", *sorted((SOURCE / "docs").glob("*.md"))]
TOPICS = ["README", "window", "runner", "sweeps", "clusters", "python", "reproducibility", "architecture"]
LINK = re.compile(r"!?\[(?:[^\]]|\][^(])*\]\(([^)\s]+)\)")


def prose(text):
    """The page without its fenced blocks and code spans, where links are not links."""
    text = re.sub(r"^```.*?^```[ \t]*$", "", text, flags=re.S | re.M)
    return re.sub(r"`[^`\n]*`", "", text)


def anchor(heading):
    """GitHub's anchor of a heading: lower case, punctuation dropped, spaces to hyphens."""
    text = re.sub(r"[`*_]", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def headings(path):
    text = re.sub(r"^```.*?^```[ \t]*$", "", path.read_text(encoding="utf-8"), flags=re.S | re.M)
    return [(len(m.group(1)), m.group(2)) for m in re.finditer(r"^(#{1,6}) +(.+?)\s*$", text, re.M)]


def links(path):
    return LINK.findall(prose(path.read_text(encoding="utf-8")))


@pytest.mark.parametrize("page", PAGES, ids=lambda p: str(p.relative_to(SOURCE)))
def test_every_link_leads_to_a_file_and_heading(page):
    broken = []
    for target in links(page):
        if re.match(r"[a-z]+:", target):
            continue
        file, _, fragment = target.partition("#")
        destination = (page.parent / file).resolve() if file else page
        if not destination.exists():
            broken.append(f"{target}: no such file")
        elif not destination.resolve().is_relative_to(SOURCE.resolve()):
            broken.append(f"{target}: outside the tree")
        elif fragment and destination.suffix == ".md":
            if fragment not in {anchor(text) for _, text in headings(destination)}:
                broken.append(f"{target}: no such heading")
    assert not broken


def test_the_index_links_every_page_of_docs():
    index = SOURCE / "docs" / "README.md"
    linked = {(index.parent / target.partition("#")[0]).resolve() for target in links(index)}
    unlinked = [page.name for page in (SOURCE / "docs").glob("*.md") if page != index and page.resolve() not in linked]
    assert not unlinked


def contents(page):
    """The anchors listed under the page's "Contents" heading."""
    text = prose(page.read_text(encoding="utf-8"))
    found = re.search(r"^## Contents\n(.*?)(?=^#)", text, re.S | re.M)
    return re.findall(r"^- \[.*?\]\(#([^)]+)\)", found.group(1), re.M) if found else None


@pytest.mark.parametrize("name", TOPICS)
def test_a_topic_page_lists_its_sections(name):
    page = SOURCE / "docs" / f"{name}.md"
    sections = [anchor(text) for level, text in headings(page) if level == 2 and text != "Contents"]
    assert contents(page) == sections


def test_the_front_page_lists_its_sections_and_stays_short():
    page = SOURCE / "README.md"
    sections = [anchor(text) for level, text in headings(page) if level == 2]
    listed = contents(page)
    assert listed == sections[sections.index("contents") + 1 :]
    assert len(page.read_text(encoding="utf-8").splitlines()) <= 300


@pytest.mark.parametrize("heading, expected", [
    ("Any design: `--points`", "any-design---points"),
    ("Installing (Debian 12)", "installing-debian-12"),
    ("The module's tests", "the-modules-tests"),
    ("Replay, save, legend", "replay-save-legend"),
])
def test_anchors_are_made_as_github_makes_them(heading, expected):
    assert anchor(heading) == expected
