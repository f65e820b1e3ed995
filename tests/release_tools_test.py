#!/usr/bin/env python3
"""The test command's report and the release's document checks, on small
JUnit files, a small ctest project and documents made for each case."""

import os
import subprocess
import sys
import tempfile
import unittest
from xml.sax.saxutils import escape

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts")
# No __pycache__ in the source tree: a release refuses a tree with files it does not know.
sys.dont_write_bytecode = True
sys.path.insert(0, SCRIPTS)

import ctest_report  # noqa: E402
import release_documents  # noqa: E402


def attribute(text):
    return escape(text, {'"': "&quot;"})


def junit(*cases):
    """A JUnit file as ctest writes it, of (name, status, output, skipped or failure message)."""
    body = []
    for name, status, output, message in cases:
        tag = "skipped" if status == "notrun" else "failure"
        note = f'<{tag} message="{attribute(message)}"/>' if status in ("fail", "notrun") else ""
        body.append(f'<testcase name="{attribute(name)}" classname="{attribute(name)}" time="0.1" '
                    f'status="{status}">{note}<system-out>{escape(output)}</system-out></testcase>')
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)" tests="{len(cases)}" '
            f'time="12">' + "".join(body) + "</testsuite>")


PASSED = "[ RUN      ] T.A\n[       OK ] T.A (0 ms)\n[  PASSED  ] 1 test.\n"
FAILED = "[ RUN      ] T.A\nx.cpp:3: Failure\nexpected 2\n[  FAILED  ] T.A\n"
CRASHED_BEFORE = "[ RUN      ] T.A\n"


def results_of(*cases):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "tests.xml")
        with open(path, "w") as f:
            f.write(junit(*cases))
        return ctest_report.read_junit(path)


class CtestReportTest(unittest.TestCase):
    # (label, results, ctest's status, what a rerun of T.Crash gives (None: no
    # retries, as on Linux), expected lines after the summary, passed)
    CASES = [
        ("a pass", [("T.A", "run", PASSED, "")], 0, None, ["x: 1 passed, 0 failed"], True),
        ("a failure", [("T.A", "fail", FAILED, ""), ("T.B", "run", PASSED, "")], 8, None, [
            "x: FAILED T.A",
            "    [ RUN      ] T.A", "    x.cpp:3: Failure", "    expected 2", "    [  FAILED  ] T.A",
            "x: 1 passed, 1 failed"], False),
        ("a skip", [("T.S", "notrun", "", "SKIP_REGULAR_EXPRESSION_MATCHED"), ("T.A", "run", PASSED, "")], 0,
         None, ["x: skipped: T.S", "x: 1 passed, 0 failed"], True),
        ("a program that is missing", [("T.M", "notrun", "Unable to find executable: m", "Unable to find executable")],
         8, None, ["x: FAILED T.M (Unable to find executable)", "    Unable to find executable: m",
                   "x: 0 passed, 1 failed"], False),
        ("Wine's crash at exit after a pass", [("T.Crash", "fail", PASSED, ""), ("T.A", "run", PASSED, "")], 8,
         ("run", PASSED), [
             "x: T.Crash passed, crashed at exit and passed when run again: "
             "Wine's own crash at exit, see the README",
             "x: 2 passed, 0 failed"], True),
        ("a crash at exit, then a failure", [("T.Crash", "fail", PASSED, "")], 8, ("fail", FAILED), [
            "x: FAILED T.Crash when run again after its crash at exit",
            "    [ RUN      ] T.A", "    x.cpp:3: Failure", "    expected 2", "    [  FAILED  ] T.A",
            "x: 0 passed, 1 failed"], False),
        ("a crash before the test's own pass", [("T.A", "fail", CRASHED_BEFORE, "")], 8, ("run", PASSED), [
            "x: FAILED T.A", "    [ RUN      ] T.A", "x: 0 passed, 1 failed"], False),
        ("a crash at exit where nothing is retried", [("T.Crash", "fail", PASSED, "")], 8, None, [
            "x: FAILED T.Crash", "    [ RUN      ] T.A", "    [       OK ] T.A (0 ms)",
            "    [  PASSED  ] 1 test.", "x: 0 passed, 1 failed"], False),
        ("ctest failed, yet no test", [("T.A", "run", PASSED, "")], 8, None, [
            "x: ctest exited with 8, yet no test failed", "x: 1 passed, 1 failed"], False),
        ("no tests", [], 0, None, ["x: ctest ran no tests", "x: 0 passed, 1 failed"], False),
    ]

    def test_reports(self):
        for label, cases, status, rerun_gives, expected, passed in self.CASES:
            with self.subTest(label):
                results, seconds = results_of(*cases)
                reruns = []

                def rerun(test):
                    reruns.append(test)
                    return results_of((test, *rerun_gives, ""))[0][0]

                lines, ok = ctest_report.report("x", results, seconds, status,
                                                rerun if rerun_gives else None)
                self.assertEqual(lines, [f"x: {len(cases)} tests in 12 s"] + expected)
                self.assertEqual(ok, passed)
                self.assertEqual(reruns, ["T.Crash"] if "T.Crash" in [c[0] for c in cases] and rerun_gives
                                 else [])


# A test project for real ctest: a test that prints GoogleTest's pass and then
# crashes, the first time only, under a name that ctest's -R would misread.
CRASHING_PROJECT = """\
cmake_minimum_required(VERSION 3.21)
project(crash NONE)
enable_testing()
add_test(NAME "Odd/T.Name/(a+b)*" COMMAND sh -c
  "echo ran >> runs; echo '[  PASSED  ] 1 test.'; [ $(wc -l < runs) -gt 1 ] || kill -SEGV $$")
add_test(NAME T.Passes COMMAND sh -c "echo '[  PASSED  ] 1 test.'")
"""


class CtestRunTest(unittest.TestCase):
    def test_a_crash_at_exit_is_run_again_by_its_name(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "CMakeLists.txt"), "w") as f:
                f.write(CRASHING_PROJECT)
            build = os.path.join(folder, "build")
            subprocess.run(["cmake", "-S", folder, "-B", build], check=True, capture_output=True)
            # The results folder as the scripts name it, relative to where they run.
            run = subprocess.run([sys.executable, os.path.join(SCRIPTS, "ctest_report.py"), "x", "build",
                                  "--retry-wine-exit-crashes", "--", "ctest", "--test-dir", build],
                                 capture_output=True, text=True, cwd=folder)
            with open(os.path.join(build, "runs")) as f:
                runs = f.read().splitlines()
        self.assertEqual(run.stdout.splitlines()[1:], [
            "x: Odd/T.Name/(a+b)* passed, crashed at exit and passed when run again: "
            "Wine's own crash at exit, see the README",
            "x: 2 passed, 0 failed"], run.stderr)
        self.assertEqual(run.returncode, 0)
        self.assertEqual(runs, ["ran", "ran"])


def write_variant(path, text, change):
    """Writes the text with one change (old, new) made; ("", "") leaves it as it is."""
    old, new = change
    with open(path, "w") as f:
        f.write(text.replace(old, new) if old else text)


def assert_refusal(test, refusal, check):
    """The check refuses with a message that starts with `refusal`."""
    with test.assertRaises(release_documents.Refusal) as caught:
        check()
    test.assertTrue(str(caught.exception).startswith(refusal), caught.exception)


GUIDE = """\
# Guide

Version 9.8.7.

- [Start](#start)
- [Two words](#two-words)

## Start

See [two words](#two-words) and <https://example.org/>.

| a | b |
|---|---|
| 1 | 2 |

## Two words

![shot](shot.png)
"""


STYLE = "body { color: #123456; }\n@media print { body { color: #000000; } }\n"


class GuideTest(unittest.TestCase):
    # (label, change to the guide, refusal or None)
    CASES = [
        ("as it is", ("", ""), None),
        ("link to a file", ("<https://example.org/>", "[x](other.md)"),
         "the link other.md leads to a file the zip does not hold"),
        ("link without target", ("(#two-words) and", "(#three-words) and"),
         "the link #three-words has no target in the page"),
        ("section not listed", ("- [Two words](#two-words)\n", ""),
         "the section #two-words is missing from the table of contents"),
        ("no version", ("Version 9.8.7.", "Version 1.0.0."),
         "the top of the guide does not say \"Version 9.8.7\""),
        ("other version named", ("## Two words\n", "## Two words\n\nUnzip ExportQuenlor-9.8.6-win32.zip.\n"),
         "the guide names version 9.8.6, not 9.8.7"),
        ("missing picture", ("shot.png", "gone.png"), "the guide shows gone.png, which is not in"),
        ("developer tool", ("and <https", "and hostsim <https"),
         "the guide speaks of hostsim, which the zip does not hold"),
        ("link to a text beside the page", ("<https://example.org/>", "[the licence](LICENSE.txt)"), None),
        ("a text by its name in the source", ("and <https", "and CHANGELOG.md <https"),
         "the guide names CHANGELOG.md, which the zip holds as LICENSE.txt or CHANGELOG.txt"),
        ("the licence by its name in the source", ("and <https", "and `LICENSE` <https"),
         "the guide names LICENSE, which the zip holds as"),
        ("no table", ("| a | b |\n|---|---|\n| 1 | 2 |\n", ""), "the page has no tables"),
    ]

    def test_guides(self):
        for label, change, refusal in self.CASES:
            with self.subTest(label), tempfile.TemporaryDirectory() as folder:
                markdown = os.path.join(folder, "guide.md")
                write_variant(markdown, GUIDE, change)
                with open(os.path.join(folder, "shot.png"), "wb") as f:
                    f.write(b"\x89PNG picture")
                with open(os.path.join(folder, "guide.css"), "w") as f:
                    f.write(STYLE)
                page = os.path.join(folder, "guide.html")
                render = lambda: release_documents.render_guide("9.8.7", markdown, page)
                if refusal:
                    assert_refusal(self, refusal, render)
                    continue
                render()
                with open(page) as f:
                    text = f.read()
                self.assertIn('<h2 id="two-words">Two words</h2>', text)
                self.assertIn('src="data:image/png;base64,iVBORyBwaWN0dXJl"', text)
                self.assertIn("<title>Export Quenlor 9.8.7: user's guide</title>", text)
                self.assertIn("<style>\n" + STYLE + "</style>", text)

    def test_stylesheets(self):
        # (label, the stylesheet beside the guide or None, refusal or None)
        cases = [
            ("missing", None, "the guide's stylesheet"),
            ("loads a font", "@font-face { src: url(https://example.org/f.woff); }", "the stylesheet"),
            ("imports another", "@import 'more.css';", "the stylesheet"),
            ("ends the page's style", "p {} </style><script>", "the stylesheet"),
        ]
        for label, style, refusal in cases:
            with self.subTest(label), tempfile.TemporaryDirectory() as folder:
                markdown = os.path.join(folder, "guide.md")
                write_variant(markdown, GUIDE.replace("![shot](shot.png)", ""), ("", ""))
                if style is not None:
                    with open(os.path.join(folder, "guide.css"), "w") as f:
                        f.write(style)
                page = os.path.join(folder, "guide.html")
                assert_refusal(self, refusal, lambda: release_documents.render_guide("9.8.7", markdown, page))

    def test_repeated_headings_get_ids_of_their_own(self):
        taken = set()
        self.assertEqual([release_documents.slug(h, taken) for h in ("Notes", "Notes", "Höhe &amp; <code>Tiefe</code>")],
                         ["notes", "notes-1", "höhe--tiefe"])


CHANGELOG = """\
# Changelog

## [Unreleased]

## [2.0.0] - 2026-12-25

### Added

- b

## [1.0.0] - 2026-12-22

### Fixed

- a
"""


class ChangelogTest(unittest.TestCase):
    # (label, change, refusal or None)
    CASES = [
        ("as it is", ("", ""), None),
        ("no unreleased", ("## [Unreleased]\n\n", ""), "the first section is not \"## [Unreleased]\""),
        ("other section type", ("### Fixed", "### Safeguards"), "\"### Safeguards\" is not one of"),
        ("link definition", ("- a\n", "- a\n\n[1.0.0]: https://example.org/\n"),
         "\"[1.0.0]: https://example.org/\": the project has no address yet"),
        ("heading without date", ("[2.0.0] - 2026-12-25", "[2.0.0]"), "\"## [2.0.0]\" is not"),
        ("older above newer", ("[1.0.0] - 2026-12-22", "[3.0.0] - 2026-12-26"),
         "\"## [3.0.0] - 2026-12-26\" is not older than the release above it"),
        ("other latest version", ("[2.0.0]", "[1.5.0]"), "the latest release is not 2.0.0"),
    ]

    def test_changelogs(self):
        for label, change, refusal in self.CASES:
            with self.subTest(label), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "CHANGELOG.md")
                write_variant(path, CHANGELOG, change)
                check = lambda: release_documents.check_changelog("2.0.0", path)
                if refusal:
                    assert_refusal(self, refusal, check)
                else:
                    check()

    def test_plain_text_for_windows(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "CHANGELOG.md")
            intro = "Changes, in [Keep a Changelog](https://keepachangelog.com/) form, " + "long " * 16 + "\n"
            write_variant(path, CHANGELOG, ("# Changelog\n", "# Changelog\n\n" + intro))
            text_file = os.path.join(folder, "CHANGELOG.txt")
            release_documents.write_changelog_text("2.0.0", path, text_file)
            with open(text_file, "rb") as f:
                data = f.read()
            self.assertNotIn(b"\n", data.replace(b"\r\n", b""), "a line end without CR")
            lines = data.decode().split("\r\n")
            self.assertIn("[2.0.0] - 2026-12-25", lines)
            self.assertIn("  - b", lines)
            self.assertTrue(lines[2].startswith("Changes, in Keep a Changelog (https://keepachangelog.com/) form"),
                            lines[2])
            self.assertLessEqual(max(len(line) for line in lines), release_documents.TEXT_WIDTH)
            self.assertFalse([line for line in lines if line.startswith("#")])

            write_variant(path, CHANGELOG, ("[2.0.0]", "[1.5.0]"))
            os.remove(text_file)
            assert_refusal(self, "the latest release is not 2.0.0",
                           lambda: release_documents.write_changelog_text("2.0.0", path, text_file))
            self.assertFalse(os.path.exists(text_file))


if __name__ == "__main__":
    unittest.main()
