#!/usr/bin/env python3
"""Writes hostsim scenario files for comparing two builds of the study module.

  scenarios.py FOLDER [--seed S] [--count N]

FOLDER gets N random scenarios (seeded, so a rerun writes the same files) and
two of the benchmark's shape (blocks of ten neighbouring ticks on four charts).
The random ones lean on what formatting gets wrong: exact halves, negative
zero, tiny and huge floats, long texts, quotes, long merged notes, every
value format from 0 to 15, odd tick sizes and odd input types.
"""
import argparse
import json
import os
import random
import struct

TRICKY_PRICES = [0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -2.5, 0.125, 0.375, 1.005, 2.675,
                 -0.3, -0.004, 1e-45, 1.2e-38, 3.4e38, -3.4e38, 2.0 ** 49, 2.0 ** 49 + 0.5,
                 2.0 ** 52, 1e15 + 0.5, 123456.78, 99999.995, 5265.125, 0.015, -0.015,
                 16777216.5, 4503599627370496.5]


def as_float(value):
    """The value as the host stores it, a 32-bit float."""
    try:
        return struct.unpack("f", struct.pack("f", value))[0]
    except OverflowError:
        return 3.4028234663852886e38 if value > 0 else -3.4028234663852886e38


def price(rng):
    roll = rng.random()
    if roll < 0.3:
        return as_float(rng.choice(TRICKY_PRICES))
    if roll < 0.5:
        return as_float(rng.randint(-400, 400) / 4 + rng.choice([0, 0.5, 0.125]))
    if roll < 0.7:
        return as_float(rng.uniform(-1e6, 1e6))
    if roll < 0.85:
        return as_float(rng.randint(0, 40) * 0.25 + 5000)
    return as_float(rng.uniform(-1, 1) * 10.0 ** rng.randint(-30, 30))


def text(rng):
    roll = rng.random()
    if roll < 0.1:
        return None
    if roll < 0.2:
        return ""
    if roll < 0.3:
        return "".join(rng.choice('"q,;/ \t') for _ in range(rng.randint(1, 12)))
    if roll < 0.4:
        return rng.choice("NXq\"") * rng.randint(200, 700)
    if roll < 0.5:
        return "%s %i %d %f %%" * rng.randint(1, 3)
    return rng.choice(["VWAP", "POC", "SP", "Weekly Open", "*", "/", "x", "L\"1\""]) + str(rng.randint(0, 99))


def color(rng):
    return rng.choice([0, 0xFFFFFF, 0x12345678 & 0xFFFFFF, rng.randint(0, 0xFFFFFF)])


def drawing_list(rng, kind):
    drawings = []
    for _ in range(rng.randint(0, 6)):
        entry = {"color": color(rng), "text": text(rng)}
        if kind == "rectangles":
            low = price(rng) if rng.random() < 0.3 else as_float(5000 + rng.randint(0, 40) * 0.25)
            high = as_float(low + rng.choice([0, 0.25, 1, 2.5, -1, 0.1]))
            entry["prices"] = [low, high]
        else:
            entry["price"] = price(rng)
        drawings.append(entry)
    return drawings


def inputs(rng, charts):
    result = {
        "Export File Name (Data directory)": "notes.csv",
        "Charts with graph": ",".join(str(c) for c in charts),
        "Import Line": rng.random() < 0.8,
        "Import Single Print": rng.random() < 0.8,
        "Fill Single Print": rng.random() < 0.7,
        "Text Align": rng.choice(["left", "center", "right"]),
        "Foreground Text Color": color(rng),
    }
    for name in ["Symbol", "Single Print High Suffix", "Single Print Low Suffix",
                 "Single Print Text Fill", "Multilevel separator"]:
        if rng.random() < 0.4:
            result[name] = text(rng)
    for j in range(1, 30):
        if rng.random() < 0.3:
            result["Level No %d" % j] = text(rng)
            result["Color No %d" % j] = color(rng)
            result["Value No %d" % j] = {"chart": rng.choice([1, 2, 3]), "study": 1,
                                          "subgraph": rng.randint(0, 3)}
    return result


def random_scenario(rng):
    charts = [rng.randint(1, 4) for _ in range(rng.randint(0, 4))]
    subgraphs = []
    for chart in (1, 2, 3):
        for subgraph in range(4):
            if rng.random() < 0.6:
                values = [price(rng) for _ in range(rng.randint(0, 5))]
                subgraphs.append({"chart": chart, "study": 1, "subgraph": subgraph, "values": values})
    drawings = {}
    for chart in set(charts):
        drawings[str(chart)] = {kind: drawing_list(rng, kind) for kind in ("lines", "rays", "rectangles")}
    return {
        "chart": {"number": 1, "symbol": rng.choice([None, "ESM5", "NQ\"Z5", "x" * 300]),
                  "tickSize": rng.choice([0.25, 0.01, 1.0, 0.1, 1e-7]),
                  "valueFormat": rng.randint(0, 15), "currentBarIndex": rng.randint(0, 6)},
        "inputs": inputs(rng, charts),
        "subgraphs": subgraphs,
        "drawings": drawings,
    }


def bench_scenario(blocks):
    """The benchmark's workload: per block a rectangle, five lines, two merging rays."""
    drawings = {}
    for block in range(blocks):
        chart = drawings.setdefault(str(block % 4 + 1), {"lines": [], "rays": [], "rectangles": []})
        first = block * 10
        at = lambda tick: 1000.0 + 0.25 * tick
        color = (block * 2654435761) & 0xFFFFFF
        chart["rectangles"].append({"prices": [at(first), at(first + 4)], "color": color,
                                    "text": "SP%d" % block})
        for k in range(5):
            chart["lines"].append({"price": at(first + 5 + k), "color": color ^ k,
                                   "text": "L%d.%d" % (block, k)})
        for k in range(2):
            chart["rays"].append({"price": at(first + 4 + k), "color": color,
                                  "text": "R%d.%d" % (block, k)})
    return {
        "chart": {"number": 1, "symbol": "ESH7", "tickSize": 0.25, "valueFormat": 2},
        "inputs": {"Export File Name (Data directory)": "notes.csv", "Charts with graph": "1,2,3,4",
                   "Text Align": "left", "Single Print Text Fill": "*", "Import Line": True,
                   "Import Single Print": True, "Fill Single Print": True},
        "drawings": drawings,
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--seed", type=int, default=14)
    parser.add_argument("--count", type=int, default=300)
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    rng = random.Random(args.seed)
    scenarios = {"random-%03d" % i: random_scenario(rng) for i in range(args.count)}
    scenarios["bench-1000"] = bench_scenario(100)
    scenarios["bench-10000"] = bench_scenario(1000)
    for name, scenario in scenarios.items():
        with open(os.path.join(args.folder, name + ".json"), "w") as out:
            json.dump(scenario, out)


if __name__ == "__main__":
    main()
