#!/usr/bin/env python3
"""scripts/release.sh refuses what is no release before it installs or builds
anything, each case in a clone of its own; --check refuses nothing. The
clones' set-up script stops the run where the refusals end.

Usage: release_refusals_test.py SOURCE_DIR (exit 77 when it is no git checkout)
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
GIT = ["git", "-c", "user.name=test", "-c", "user.email=test@example.org"]
# Where the refusals end, the set-up script begins.
SETUP_REACHED = "setup reached"
STOPPING_SETUP = f"#!/usr/bin/env bash\necho '{SETUP_REACHED}'\nexit 3\n"
EMPTY_UNRELEASED = "# Changelog\n\n## [Unreleased]\n\n## [1.0.0] - 2026-12-22\n\n### Fixed\n\n- a\n"
LISTED_CHANGE = EMPTY_UNRELEASED.replace("## [Unreleased]\n", "## [Unreleased]\n\n### Fixed\n\n- b\n")
SECONDS_ALLOWED = 10
UNRELEASED_REFUSAL = "release: CHANGELOG.md lists changes under [Unreleased]"
CHANGED_TREE_REFUSAL = "release: the working tree differs from the commit"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def commit_changelog(clone, text):
    write(os.path.join(clone, "CHANGELOG.md"), text)
    subprocess.run(GIT + ["-C", clone, "commit", "-q", "-am", "changelog"], check=True)


def stage_new_file(clone):
    write(os.path.join(clone, "new.txt"), "x\n")
    subprocess.run(GIT + ["-C", clone, "add", "new.txt"], check=True)


# (label, change to a clean clone, option, line expected, or None when the run
# must go on to the set-up script)
CASES = [
    ("a change under [Unreleased]", lambda clone: commit_changelog(clone, LISTED_CHANGE), [],
     UNRELEASED_REFUSAL),
    ("a changed tracked file", lambda clone: write(os.path.join(clone, "README.md"), "changed\n"), [],
     CHANGED_TREE_REFUSAL),
    ("a staged new file", stage_new_file, [], CHANGED_TREE_REFUSAL),
    ("an untracked file", lambda clone: write(os.path.join(clone, "notes.txt"), "x\n"), [],
     CHANGED_TREE_REFUSAL),
    ("an ignored file", lambda clone: write(os.path.join(clone, "build", "x.log"), "x\n"), [], None),
    ("--check with both", lambda clone: (commit_changelog(clone, LISTED_CHANGE),
                                         write(os.path.join(clone, "notes.txt"), "x\n")), ["--check"], None),
]


def clean_clone(folder):
    """A clone of the source whose scripts are the source's own as they are,
    its changelog without changes under [Unreleased], and its set-up script
    one that stops."""
    clone = os.path.join(folder, "clone")
    subprocess.run(["git", "clone", "-q", SOURCE, clone], check=True)
    shutil.copytree(os.path.join(SOURCE, "scripts"), os.path.join(clone, "scripts"), dirs_exist_ok=True)
    write(os.path.join(clone, "scripts", "setup.sh"), STOPPING_SETUP)
    write(os.path.join(clone, "CHANGELOG.md"), EMPTY_UNRELEASED)
    subprocess.run(GIT + ["-C", clone, "commit", "-q", "-am", "a clean release"], check=True)
    return clone


class ReleaseRefusalTest(unittest.TestCase):
    def test_refusals(self):
        for label, change, option, refusal in CASES:
            with self.subTest(label), tempfile.TemporaryDirectory() as folder:
                clone = clean_clone(folder)
                change(clone)
                started = time.monotonic()
                run = subprocess.run(["bash", "scripts/release.sh"] + option, cwd=clone,
                                     stdin=subprocess.DEVNULL, capture_output=True, text=True)
                seconds = time.monotonic() - started
                lines = run.stdout.splitlines()
                if refusal is None:
                    self.assertEqual((lines, run.returncode), ([SETUP_REACHED], 3), run.stderr)
                    continue
                self.assertEqual(len(lines), 1, run.stdout + run.stderr)
                self.assertTrue(lines[0].startswith(refusal), lines[0])
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stderr, "")
                self.assertLess(seconds, SECONDS_ALLOWED)
                self.assertFalse(os.path.exists(os.path.join(clone, "build", "release-clones")))


if __name__ == "__main__":
    if subprocess.run(["git", "-C", SOURCE, "rev-parse", "--git-dir"], capture_output=True).returncode != 0:
        print(f"{SOURCE} is no git checkout: nothing to clone")
        sys.exit(77)
    unittest.main()
