#!/usr/bin/env python3
"""Counts the lines of src/ that a fuzz target's replayed corpus reached.

Usage: line_coverage.py BINARY PROFDATA SOURCE_ROOT [EXCLUSION ...]

An exclusion is FILE (a path below SOURCE_ROOT: the whole file) or
FILE:FUNCTION (every line of the functions of that name in the file, whatever
their namespace, class, template arguments or parameters). An exclusion that
matches nothing is an error, so that a stale one cannot hide lines.

Prints the files with lines not reached, then as its last line:
line coverage: NN.N % of src/ (COVERED/TOTAL lines)
"""

import json
import os
import re
import subprocess
import sys

LLVM_COV = "llvm-cov-14"
DEMANGLER = "llvm-cxxfilt-14"


def export(binary, profdata, root, form):
    return subprocess.run(
        [LLVM_COV, "export", "-format=" + form, binary, "-instr-profile=" + profdata, root],
        check=True, capture_output=True, text=True).stdout


def line_counts(lcov):
    """{file: {line: count}} from lcov's SF and DA records."""
    files, current = {}, None
    for record in lcov.splitlines():
        if record.startswith("SF:"):
            current = files.setdefault(record[3:], {})
        elif record.startswith("DA:"):
            line, count = record[3:].split(",")[:2]
            current[int(line)] = max(current.get(int(line), 0), int(count))
    return files


def base_name(demangled):
    """The function's own name: no parameters, template arguments or scopes."""
    # An unnamed namespace is a scope whose name holds the parenthesis.
    name = demangled.replace("(anonymous namespace)::", "").split("(")[0]
    while name.endswith(">"):
        depth, i = 0, len(name) - 1
        while True:
            depth += {">": 1, "<": -1}.get(name[i], 0)
            if depth == 0:
                break
            i -= 1
        name = name[:i]
    return re.split(r"::", name)[-1].split(" ")[-1]


def function_lines(functions, path, wanted):
    """The lines of the bodies of the functions named `wanted` in `path`."""
    mangled = [f["name"] for f in functions if f["filenames"][0] == path]
    demangled = subprocess.run([DEMANGLER], input="\n".join(mangled), check=True,
                               capture_output=True, text=True).stdout.splitlines()
    names = dict(zip(mangled, demangled))
    lines = set()
    for f in functions:
        if f["filenames"][0] == path and base_name(names[f["name"]]) == wanted:
            start, end = f["regions"][0][0], f["regions"][0][2]
            lines.update(range(start, end + 1))
    return lines


def main(binary, profdata, root, exclusions):
    root = os.path.realpath(root)
    counts = line_counts(export(binary, profdata, root, "lcov"))
    functions = json.loads(export(binary, profdata, root, "text"))["data"][0]["functions"]
    for exclusion in exclusions:
        file_part, _, function = exclusion.partition(":")
        path = os.path.join(root, file_part)
        if path not in counts:
            sys.exit(f"coverage: exclusion {exclusion}: no such file in the target")
        if not function:
            del counts[path]
            continue
        lines = function_lines(functions, path, function)
        if not lines:
            sys.exit(f"coverage: exclusion {exclusion}: no such function")
        for line in lines:
            counts[path].pop(line, None)

    covered = total = 0
    for path in sorted(counts):
        missed = sorted(line for line, count in counts[path].items() if count == 0)
        covered += len(counts[path]) - len(missed)
        total += len(counts[path])
        if missed:
            print(f"{os.path.relpath(path, root)}: {len(missed)} of {len(counts[path])} "
                  f"lines not reached: {', '.join(map(str, missed))}")
    percent = 100.0 * covered / total if total else 0.0
    print(f"line coverage: {percent:.1f} % of src/ ({covered}/{total} lines)")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
