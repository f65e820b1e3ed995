#!/usr/bin/env python3
"""The viewer on a large notes file, beside Python's csv module reading it.

Writes a file of the study's own form (quoted fields, CR LF, the study's
header) of about 800,000 rows and 60 MB, under the viewer's 64 MiB limit, then
runs, alternating, the viewer's whole run (read, check every row, write the
page) and `csv.reader` over the same file only reading it, three times each,
and prints the best of each, their ratio and the page's size.

Usage: bench/viewer_large_file.py [VIEWER] [--rows N] [--dir FOLDER]
VIEWER defaults to build/bench/bin/ExportQuenlorView (the bench preset).
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

HEADER = ('"Symbol","Price Level","Note","Foreground Color","Background Color",'
          '"Text Alignment","Notification Enabled","Sound Notification Enabled",'
          '"Notification Is Repeatable","Delay Before Repeating","Subscribing Offset",'
          '"Notification Sound"\r\n')
# A note of a level and its colour, then fill levels of a single print, as
# an export of many charts writes them.
NOTES = [("Session High", "#00c000"), ("*", "#3a3aff"), ("*", "#3a3aff"), ("*", "#3a3aff"),
         ("VWAP", "#ffa500"), ("POC", "#ff00ff"), ("*", "#3a3aff"), ("Low", "#c00000")]
ROUNDS = 3


def write_notes_file(path, rows):
    with open(path, "w", newline="", encoding="cp1252") as out:
        out.write(HEADER)
        for i in range(rows):
            note, colour = NOTES[i % len(NOTES)]
            out.write('"ESM5","%.2f","%s","#ffffff","%s","left","","","","","",""\r\n'
                      % (1000 + 0.25 * i, note, colour))


PYTHON_READ = 'import csv,sys; list(csv.reader(open(sys.argv[1], newline="", encoding="cp1252")))'


def timed(command):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if result.returncode not in (0, 1):
        sys.exit("%s failed: %s" % (command[0], result.stderr.decode(errors="replace")))
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("viewer", nargs="?", default="build/bench/bin/ExportQuenlorView")
    parser.add_argument("--rows", type=int, default=800_000)
    parser.add_argument("--dir", default=None)
    args = parser.parse_args()
    folder = args.dir or tempfile.mkdtemp(prefix="eq-viewer-bench-")
    notes = os.path.join(folder, "large.csv")
    page = os.path.join(folder, "large.html")
    write_notes_file(notes, args.rows)
    viewer = [args.viewer, "--quiet", "--tick", "0.25", "--out", page, notes]
    python = [sys.executable, "-c", PYTHON_READ, notes]
    viewer_times, python_times = [], []
    for _ in range(ROUNDS):
        viewer_times.append(timed(viewer))
        python_times.append(timed(python))
    best_viewer, best_python = min(viewer_times), min(python_times)
    print("file:   %d rows, %.1f MB" % (args.rows, os.path.getsize(notes) / 1e6))
    print("page:   %.2f MB (%d bytes)" % (os.path.getsize(page) / 1e6, os.path.getsize(page)))
    print("viewer: best of %d %.3f s (%s)" % (ROUNDS, best_viewer, ", ".join("%.3f" % t for t in viewer_times)))
    print("python: best of %d %.3f s (%s)" % (ROUNDS, best_python, ", ".join("%.3f" % t for t in python_times)))
    print("ratio:  %.2fx (viewer / python csv read)" % (best_viewer / best_python))


if __name__ == "__main__":
    main()
