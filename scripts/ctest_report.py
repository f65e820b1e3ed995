#!/usr/bin/env python3
"""Runs ctest with its results written as JUnit, and prints what a person needs.

Usage: ctest_report.py NAME RESULTS_DIR [--retry-wine-exit-crashes] -- CTEST [ARGUMENT...]

Runs CTEST ARGUMENT... --output-junit RESULTS_DIR/tests.xml, its console in
RESULTS_DIR/test.log, and reads the JUnit file. Prints a summary line, the
tests skipped, and each test that failed with the end of its output. The last
line is "NAME: N passed, N failed". Exits 1 when a test failed or ctest wrote
no results.

With --retry-wine-exit-crashes, a test that failed after GoogleTest reported
it passed (Wine's crash at exit, see the README) is run once more, and says so
in one line; any other failure is a failure.
"""

import argparse
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass

GTEST_PASSED = "[  PASSED  ]"
GTEST_FAILED = "[  FAILED  ]"
# ctest's reason for a test it skipped itself; other tests not run are failures
# (a missing program, a fixture that failed).
SKIP_REASON = "SKIP_"
OUTPUT_LINES_SHOWN = 40
# What ctest's -R reads as other than the character itself.
REGEX_SPECIAL = re.compile(r"([\\^$.|?*+()\[\]{}])")


@dataclass
class Result:
    name: str
    outcome: str  # "passed", "failed" or "skipped"
    output: str
    reason: str = ""

    def crashed_at_exit(self):
        """Failed although GoogleTest had reported its cases passed."""
        return (self.outcome == "failed" and GTEST_PASSED in self.output
                and GTEST_FAILED not in self.output)


def outcome_of(case):
    status = case.get("status")
    if status == "run":
        return "passed", ""
    if status == "disabled":
        return "skipped", "disabled"
    skipped = case.find("skipped")
    reason = skipped.get("message", "") if skipped is not None else ""
    if status == "notrun" and reason.startswith(SKIP_REASON):
        return "skipped", reason
    failure = case.find("failure")
    return "failed", reason or (failure.get("message", "") if failure is not None else "")


def read_junit(path):
    """The results of a ctest JUnit file, and its total time in seconds."""
    suite = ElementTree.parse(path).getroot()
    results = []
    for case in suite.iter("testcase"):
        outcome, reason = outcome_of(case)
        results.append(Result(case.get("name"), outcome, case.findtext("system-out") or "", reason))
    return results, float(suite.get("time", "0"))


def tail(text):
    return ["    " + line for line in text.rstrip("\n").splitlines()[-OUTPUT_LINES_SHOWN:]]


def failure_lines(name, result, what):
    reason = f" ({result.reason})" if result.reason else ""
    return [f"{name}: FAILED {result.name}{what}{reason}"] + tail(result.output)


def report(name, results, seconds, status, rerun=None):
    """The lines to print and whether the run passed, from the results and
    ctest's exit status. `rerun(test)` runs one test again and returns its
    Result; without it nothing is retried."""
    lines = [f"{name}: {len(results)} tests in {seconds:.0f} s"]
    finals = []
    for result in results:
        if rerun is None or not result.crashed_at_exit():
            finals.append((result, ""))
            continue
        again = rerun(result.name)
        if again.outcome == "passed":
            lines.append(f"{name}: {result.name} passed, crashed at exit and passed when run again: "
                         "Wine's own crash at exit, see the README")
        finals.append((again, " when run again after its crash at exit"))
    skipped = [result.name for result, _ in finals if result.outcome == "skipped"]
    if skipped:
        lines.append(f"{name}: skipped: " + ", ".join(skipped))
    failed = [(result, what) for result, what in finals if result.outcome == "failed"]
    for result, what in failed:
        lines.extend(failure_lines(name, result, what))
    passed = sum(result.outcome == "passed" for result, _ in finals)
    failures = len(failed)
    if not results:
        lines.append(f"{name}: ctest ran no tests")
        failures += 1
    elif status != 0 and not any(result.outcome == "failed" for result in results):
        lines.append(f"{name}: ctest exited with {status}, yet no test failed")
        failures += 1
    lines.append(f"{name}: {passed} passed, {failures} failed")
    return lines, failures == 0


def run_ctest(command, junit, log):
    if os.path.exists(junit):
        os.remove(junit)
    with open(log, "a", encoding="utf-8") as out:
        # ctest reads a relative path from the build folder.
        return subprocess.run(command + ["--output-junit", os.path.abspath(junit)], stdout=out,
                              stderr=subprocess.STDOUT, check=False).returncode


def rerun_with(command, results_dir, log):
    def rerun(test):
        junit = os.path.join(results_dir, "rerun.xml")
        run_ctest(command + ["-R", "^" + REGEX_SPECIAL.sub(r"\\\1", test) + "$"], junit, log)
        if os.path.exists(junit):
            for result in read_junit(junit)[0]:
                if result.name == test:
                    return result
        return Result(test, "failed", "", "not found when run again")
    return rerun


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("name")
    parser.add_argument("results_dir")
    parser.add_argument("--retry-wine-exit-crashes", action="store_true")
    parser.add_argument("ctest", nargs="+", help="the ctest command, after --")
    args = parser.parse_args()
    os.makedirs(args.results_dir, exist_ok=True)
    junit = os.path.join(args.results_dir, "tests.xml")
    log = os.path.join(args.results_dir, "test.log")
    open(log, "w").close()
    status = run_ctest(args.ctest, junit, log)
    if not os.path.exists(junit):
        print(f"{args.name}: ctest exited with {status} and wrote no results (log: {log})")
        print(f"{args.name}: 0 passed, 1 failed")
        sys.exit(1)
    results, seconds = read_junit(junit)
    rerun = rerun_with(args.ctest, args.results_dir, log) if args.retry_wine_exit_crashes else None
    lines, passed = report(args.name, results, seconds, status, rerun)
    print("\n".join(lines))
    sys.exit(0 if passed else 1)


if __name__ == "__main__":
    main()
