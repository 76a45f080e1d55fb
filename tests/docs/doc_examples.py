# SPDX-License-Identifier: MIT
"""Runs every example of one documentation page, as docs/README.md says:
`sh` blocks as scripts, `console` blocks as transcripts whose shown output
must match, `python` blocks in one interpreter for the page (`>>>` blocks as
doctests); a block whose first line is `# not run: REASON` is reported and
left out. All blocks of the page run in order in one fresh folder, with the
built programs on the PATH and the built module importable.

    python3 doc_examples.py PAGE.md
"""

import contextlib
import doctest
import io
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

FENCE = re.compile(r"^(`{3,})(\S*)\s*$")
KINDS = {"sh", "console", "python", "text"}
NOT_RUN = re.compile(r"^# not run: (\S.*)$")
SOURCE = pathlib.Path(os.environ.get("QUILLMERE_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
BUILD = pathlib.Path(os.environ.get("QUILLMERE_BUILD_DIR", SOURCE / "build" / "default"))


class Block:
    def __init__(self, kind, line, lines):
        self.kind, self.line, self.lines = kind, line, lines

    @property
    def text(self):
        return "\n".join(self.lines) + "\n"

    def not_run_reason(self):
        found = NOT_RUN.match(self.lines[0]) if self.lines else None
        return found.group(1) if found else None


def blocks(text):
    """The page's fenced blocks; a fence must name its kind."""
    lines = text.splitlines()
    found, i = [], 0
    while i < len(lines):
        opening = FENCE.match(lines[i])
        if not opening:
            i += 1
            continue
        j = i + 1
        while j < len(lines) and not re.fullmatch(opening.group(1) + r"`*\s*", lines[j]):
            j += 1
        if j == len(lines):
            raise ValueError(f"line {i + 1}: a block that is never closed")
        found.append(Block(opening.group(2), i + 2, lines[i + 1 : j]))
        i = j + 1
    return found


def transcript(block):
    """A console block's commands, each with its line and shown output."""
    commands = []
    lines = list(block.lines)
    k = 0
    while k < len(lines):
        line = lines[k]
        if line.startswith("$ "):
            command = line[2:]
            while command.endswith("\\") and k + 1 < len(lines) and lines[k + 1].startswith("> "):
                k += 1
                command += "\n" + lines[k][2:]
            commands.append((block.line + k, command, []))
        elif commands:
            commands[-1][2].append(line)
        else:
            raise ValueError(f"line {block.line + k}: output before any '$ ' command")
        k += 1
    return commands


def matches(expected, actual):
    """Line by line, trailing blanks ignored; a line '...' stands for any
    lines, and '...' within a line for any text."""
    def trim(lines):
        lines = [line.rstrip() for line in lines]
        while lines and not lines[-1]:
            lines.pop()
        return lines

    expected, actual = trim(expected), trim(actual)

    def match(e, a):
        if e == len(expected):
            return a == len(actual)
        if expected[e] == "...":
            return any(match(e + 1, b) for b in range(a, len(actual) + 1))
        return a < len(actual) and same_line(expected[e], actual[a]) and match(e + 1, a + 1)

    def same_line(shown, printed):
        pattern = ".*".join(re.escape(part) for part in shown.split("..."))
        return re.fullmatch(pattern, printed) is not None

    return match(0, 0)


class Page:
    def __init__(self, path):
        self.path = path
        self.name = path.relative_to(SOURCE) if path.is_relative_to(SOURCE) else path
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="quillmere-docs-"))
        self.environment = self.prepare()
        self.namespace = {"__name__": "__docs__"}
        self.failures = []

    def prepare(self):
        # The page's paths as in a checkout: examples/ and build/default/.
        (self.folder / "examples").symlink_to(SOURCE / "examples")
        (self.folder / "build").mkdir()
        (self.folder / "build" / "default").symlink_to(BUILD)
        # python3 is the interpreter the module was built for.
        tools = self.folder / ".tools"
        tools.mkdir()
        (tools / "python3").symlink_to(sys.executable)
        environment = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            environment.pop(name, None)
        environment.update({
            "PATH": os.pathsep.join([str(tools), str(BUILD / "cli"), str(BUILD / "app"), environment["PATH"]]),
            "PYTHONPATH": str(BUILD / "python"),
            "MPLBACKEND": "Agg",
            "LC_ALL": "C.UTF-8",
        })
        return environment

    def fail(self, block, message):
        self.failures.append(f"{self.name}:{block.line}: {message}")

    def run_sh(self, block):
        done = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", block.text], cwd=self.folder,
                              env=self.environment, capture_output=True, text=True, timeout=600)
        if done.returncode != 0:
            self.fail(block, f"exit status {done.returncode}\n{done.stdout}{done.stderr}")

    def run_console(self, block):
        commands = transcript(block)
        script = []
        for k, (_, command, _) in enumerate(commands):
            script.append("{ " + command + "\n} 2>&1; status=$?; printf '\\n@@docs-%d-%d@@\\n' "
                          f"{k} $status; (exit $status)")
        done = subprocess.run(["bash", "-c", "\n".join(script)], cwd=self.folder, env=self.environment,
                              capture_output=True, text=True, timeout=600)
        pieces = re.split(r"\n@@docs-(\d+)-(\d+)@@\n", done.stdout)
        outputs = {int(pieces[i + 1]): (pieces[i], int(pieces[i + 2])) for i in range(0, len(pieces) - 2, 3)}
        for k, (line, command, expected) in enumerate(commands):
            if k not in outputs:
                self.fail(block, f"'{command}' did not finish\n{done.stdout}{done.stderr}")
                return
            output, status = outputs[k]
            actual = output.splitlines()
            if not expected and status != 0:
                self.fail(block, f"'{command}' exited with {status}\n{output}")
            elif not matches(expected, actual):
                self.fail(block, f"'{command}' (line {line}) printed\n" + "\n".join(actual)
                          + "\ninstead of\n" + "\n".join(expected))

    def run_python(self, block):
        name = f"{self.name}:{block.line}"
        if any(line.startswith(">>> ") for line in block.lines):
            test = doctest.DocTestParser().get_doctest(block.text, self.namespace, name, str(self.path),
                                                       block.line - 1)
            report = io.StringIO()
            runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
            runner.run(test, out=report.write, clear_globs=False)
            self.namespace.update(test.globs)
            if runner.failures:
                self.fail(block, report.getvalue())
            return
        try:
            exec(compile(block.text, name, "exec"), self.namespace)
        except Exception:
            self.fail(block, traceback.format_exc())

    def run(self):
        ran, left_out = 0, []
        for block in blocks(self.path.read_text(encoding="utf-8")):
            if block.kind not in KINDS:
                self.fail(block, f"a block of kind '{block.kind}' (blocks name one of {sorted(KINDS)})")
                continue
            if block.kind == "text":
                continue
            reason = block.not_run_reason()
            if reason:
                left_out.append(f"{self.name}:{block.line}: not run: {reason}")
                continue
            if block.lines and block.lines[0].startswith("# not run"):
                self.fail(block, "a block left out must say why: '# not run: REASON'")
                continue
            started = time.monotonic()
            getattr(self, "run_" + block.kind)(block)
            ran += 1
            print(f"{self.name}:{block.line}: {block.kind} ({time.monotonic() - started:.1f} s)")
        for line in left_out:
            print(line)
        return ran, len(left_out)


def main(path):
    page = Page(pathlib.Path(path).resolve())
    previous = os.getcwd()
    os.chdir(page.folder)
    os.environ.clear()
    os.environ.update(page.environment)
    sys.path.insert(0, str(BUILD / "python"))
    try:
        with contextlib.redirect_stdout(sys.stderr):
            ran, left_out = page.run()
    finally:
        os.chdir(previous)
        shutil.rmtree(page.folder, ignore_errors=True)
    for failure in page.failures:
        print("FAIL " + failure + "\n")
    print(f"{page.name}: {ran} blocks run, {left_out} not run, {len(page.failures)} failed")
    return 1 if page.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
