#!/usr/bin/env python3
"""Reads the log of one ctest run and prints what a person needs from it.

Usage: ctest_report.py NAME LOG

Prints ctest's summary line, the tests that did not run, each test that passed
only when run again (in one line; a crash at the exit of a Wine program whose
tests had passed is named as such), and each test that failed, with the end of
its output. The last line is "NAME: N passed, N failed". Exits 1 when a test
failed or the log holds no summary.
"""

import re
import sys

RESULT = re.compile(
    r"^\s*(?:\d+/\d+\s+)?Test\s+#\s*(?P<number>\d+): (?P<name>.*) \.{3,}\s*(?P<status>[^.\s].*?)\s+\d+\.\d+ sec$")
START = re.compile(r"^\s*Start\s+\d+: ")
SUMMARY = re.compile(r"^\d+% tests passed, (?P<failed>\d+) tests? failed out of (?P<total>\d+)$")
GTEST_PASSED = "[  PASSED  ]"
GTEST_FAILED = "[  FAILED  ]"
OUTPUT_LINES_SHOWN = 40


class Attempt:
    def __init__(self, name, status):
        self.name = name
        self.status = status.lstrip("*")
        self.output = []

    @property
    def passed(self):
        return self.status == "Passed"

    @property
    def skipped(self):
        return self.status in ("Skipped", "Not Run", "Disabled")

    def crashed_after_its_tests_passed(self):
        text = "\n".join(self.output)
        return GTEST_PASSED in text and GTEST_FAILED not in text


def read_log(lines):
    """The attempts of each test (by number: names may repeat), and the summary."""
    attempts = {}
    summary = None
    current = None
    for line in lines:
        result = RESULT.match(line)
        if result:
            current = Attempt(result["name"], result["status"])
            attempts.setdefault(result["number"], []).append(current)
            continue
        found = SUMMARY.match(line)
        if found:
            summary = found
            current = None
        elif START.match(line) or line.startswith("The following tests"):
            current = None
        elif current is not None and not current.passed and line.strip():
            current.output.append(line)
    return attempts, summary


def report(name, attempts, summary):
    """The lines to print, and whether the run passed."""
    lines = []
    finals = [tries[-1] for tries in attempts.values()]
    failed = [last for last in finals if not last.passed and not last.skipped]
    skipped = [last.name for last in finals if last.skipped]
    for tries in attempts.values():
        if len(tries) < 2 or not tries[-1].passed:
            continue
        first = tries[0]
        if first.crashed_after_its_tests_passed():
            lines.append(f"{name}: {first.name} passed, then crashed at exit ({first.status}) "
                         "and passed when run again: Wine's own exit crash, see the README")
        else:
            lines.append(f"{name}: {first.name}: failed once ({first.status}), passed when run again")
    if skipped:
        lines.append(f"{name}: not run: " + ", ".join(skipped))
    for last in failed:
        lines.append(f"{name}: FAILED {last.name} ({last.status})")
        lines.extend("    " + out for out in last.output[-OUTPUT_LINES_SHOWN:])
    if summary is None:
        lines.append(f"{name}: the log holds no test summary: ctest stopped early")
        lines.append(f"{name}: 0 passed, 1 failed")
        return lines, False
    total = int(summary["total"])
    failures = int(summary["failed"])
    lines.insert(0, f"{name}: {summary.group(0)}")
    lines.append(f"{name}: {total - failures - len(skipped)} passed, {failures} failed")
    return lines, failures == 0 and not failed


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    name, log = sys.argv[1], sys.argv[2]
    with open(log, encoding="utf-8", errors="backslashreplace") as f:
        lines = [line.rstrip("\r\n").replace("\r", "") for line in f]
    printed, passed = report(name, *read_log(lines))
    print("\n".join(printed))
    sys.exit(0 if passed else 1)


if __name__ == "__main__":
    main()
