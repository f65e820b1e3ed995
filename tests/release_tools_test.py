#!/usr/bin/env python3
"""The test command's report and the release's document checks, on small logs
and documents made for each case."""

import os
import sys
import tempfile
import textwrap
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts")
sys.path.insert(0, SCRIPTS)

import ctest_report  # noqa: E402
import release_documents  # noqa: E402


def ctest_log(body):
    return textwrap.dedent(body).strip("\n").splitlines()


# A Wine program that crashed at exit after its test passed, run again.
EXIT_CRASH = ctest_log("""
    Start 1: Suite.Crashes
    1/2 Test #1: Suite.Crashes ....................***Exception: SegFault  0.20 sec
    [==========] 1 test from 1 test suite ran.
    [  PASSED  ] 1 test.

    Start 1: Suite.Crashes
    2/2 Test #2: Suite.Fine ...   Passed    0.01 sec
        Test #1: Suite.Crashes ....................   Passed    0.19 sec

    100% tests passed, 0 tests failed out of 2
    """)
# A test that failed its assertion once, then passed.
FLAKY = ctest_log("""
    1/1 Test #1: Suite.Flaky ....................***Failed    0.20 sec
    x.cpp:3: Failure
    [  FAILED  ] Suite.Flaky
        Test #1: Suite.Flaky ....................   Passed    0.19 sec

    100% tests passed, 0 tests failed out of 1
    """)
# Two tests of one name, a name holding " .", a failure and a skip.
FAILED = ctest_log("""
    1/4 Test #1: Colors/T.Row/#ff0000 ....   Passed    0.01 sec
    2/4 Test #2: Colors/T.Row/#ff0000 ....***Failed    0.01 sec
    expected #ff0000
    3/4 Test #3: Names/T.Name/"NUL .csv" ....   Passed    0.01 sec
    4/4 Test #4: T.Locale ....***Skipped   0.01 sec

    75% tests passed, 1 tests failed out of 4

    The following tests did not run:
    \t  4 - T.Locale (Skipped)
    """)
NO_SUMMARY = ctest_log("""
    1/9 Test #1: T.A ....   Passed    0.01 sec
    """)


class CtestReportTest(unittest.TestCase):
    CASES = [
        # (label, log, expected lines, passed)
        ("exit crash", EXIT_CRASH, [
            "wine: 100% tests passed, 0 tests failed out of 2",
            "wine: Suite.Crashes passed, then crashed at exit (Exception: SegFault) and passed when "
            "run again: Wine's own exit crash, see the README",
            "wine: 2 passed, 0 failed"], True),
        ("flaky", FLAKY, [
            "wine: 100% tests passed, 0 tests failed out of 1",
            "wine: Suite.Flaky: failed once (Failed), passed when run again",
            "wine: 1 passed, 0 failed"], True),
        ("failed", FAILED, [
            "wine: 75% tests passed, 1 tests failed out of 4",
            "wine: not run: T.Locale",
            "wine: FAILED Colors/T.Row/#ff0000 (Failed)",
            "    expected #ff0000",
            "wine: 2 passed, 1 failed"], False),
        ("no summary", NO_SUMMARY, [
            "wine: the log holds no test summary: ctest stopped early",
            "wine: 0 passed, 1 failed"], False),
    ]

    def test_reports(self):
        for label, log, expected, passed in self.CASES:
            with self.subTest(label):
                lines, ok = ctest_report.report("wine", *ctest_report.read_log(log))
                self.assertEqual(lines, expected)
                self.assertEqual(ok, passed)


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

if __name__ == "__main__":
    unittest.main()
