#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz target into fuzz/corpus/.

Each seed is a host state in the layout that host_state.cpp decodes, with the
faults, the data folder and the nested calls of each host call in the layout of
fault_plan.cpp, data_folder.cpp and decodeReentry; the encoder below follows
the decoders step by step. Only committed seeds start scripts/coverage.sh. Run it again after changing
that layout: python3 fuzz/seeds.py
"""

import math
import os
import struct

INT_MIN, INT_MAX = -2**31, 2**31 - 1
NUMBERS = [1, 0, 2, 3, -1, 4, 5, -2, INT_MIN, INT_MAX]
FORMATS = [2, 0, 1, 3, 4, 8, 15, -1, 16, INT_MIN, INT_MAX]
BARS = [0, INT_MIN, -1, 1, INT_MAX, 2, 1000]
INPUT_COUNTS = [99, 12, 1, 0, 150, 98]
CHART_LIST_ALPHABET = "0123456789,- +x\t"
RAW = 0xFF  # a selector past every table: a raw value follows

LINE, RAY, RECTANGLE = 0, 1, 2
# What lies under the notes file's name and its temporary file's name.
(NOTHING, EARLIER_FILE, HARD_LINK_OUT, SYMLINK_OUT, FOLDER, PIPE, DEVICE_LINK,
 DANGLING_LINK) = range(8)
# The file steps of the fault layer, one bit each.
PROBE, CREATE, CLOSE, REPLACE, REMOVE, FLUSH = (1 << i for i in range(6))
# Calls of the study from inside a host operation during an export.
NESTED_PICK, NESTED_DEFAULTS, NESTED_BAR_ZERO = 0, 1, 2
FILE_OUT, FILE_DECLARED, FILE_EMPTY, FILE_MISSING_FOLDER, FILE_NOT_STRING, FILE_TEXT = range(6)


class Seed:
    def __init__(self):
        self.data = bytearray()

    def byte(self, b):
        self.data.append(b & 0xFF)

    def flag(self, on):
        self.byte(1 if on else 0)

    def integer(self, v):
        self.data += struct.pack("<I", v & 0xFFFFFFFF)

    def real(self, v):
        self.data += struct.pack("<f", v)

    def text(self, s):
        raw = s.encode("latin-1")
        self.data += struct.pack("<H", len(raw))
        self.data += raw

    def from_table(self, table, v, raw):
        if v in table and not (isinstance(v, float) and math.isnan(v)):
            self.byte(table.index(v))
        else:
            self.byte(RAW)
            raw(v)

    def number(self, v):
        self.from_table(NUMBERS, v, self.integer)

    def tick(self, v):
        self.byte(RAW)
        self.real(v)

    def price(self, v):
        self.byte(RAW)
        self.real(v)


def chart(seed, symbol="ESH7", number=1, tick=0.25, value_format=2, price_texts=None,
          menu_id=1, menu_results=()):
    seed.flag(symbol is not None)
    if symbol is not None:
        seed.text(symbol)
    seed.number(number)
    seed.tick(tick)
    seed.from_table(FORMATS, value_format, seed.integer)
    seed.flag(price_texts is not None)
    if price_texts is not None:
        seed.byte(len(price_texts) - 1)
        for t in price_texts:
            seed.text(t)
    seed.number(menu_id)
    seed.byte(len(menu_results))
    for r in menu_results:
        seed.number(r)


def call_plan(seed, request=0, write=0, short=False, steps=0, target=NOTHING,
              leftover=NOTHING, nested_at=0, nested=NESTED_PICK, every_time=False):
    """The faults, the data folder and the host's nested calls of one call."""
    selector = ((1 if request else 0) | (2 if write else 0) | (4 if short else 0)
                | (8 if steps else 0))
    seed.byte(selector)
    if request:
        seed.data += struct.pack("<H", request)
    if write:
        seed.byte(write)
    if steps:
        seed.byte(steps)
    seed.byte(target)
    seed.byte(leftover)
    seed.byte(nested_at)
    if nested_at:
        seed.byte(nested | (4 if every_time else 0))


def defaults_call(seed, final=False, picked=False, bar=None, plan=None):
    seed.byte((1 if final else 0) | (2 if picked else 0) | (4 if bar is not None else 0))
    if bar is not None:
        seed.from_table(BARS, bar, seed.integer)
    call_plan(seed, **(plan or {}))


def edits(seed, changes, records=99, file_name=(FILE_OUT,)):
    """changes: (index, kind, payload...) as editInput reads them."""
    seed.byte(len(changes))
    for index, kind, *payload in changes:
        seed.byte(index)
        seed.byte(kind)
        if kind == 0:
            seed.text(payload[0])
        elif kind == 2:
            seed.flag(payload[0])
        elif kind == 3:
            seed.integer(payload[0])
        elif kind == 4:
            item, text = payload
            seed.number(item)
            seed.flag(text is not None)
            if text is not None:
                seed.text(text)
        elif kind == 5:
            for v in payload:
                seed.number(v)
        elif kind == 6:
            value_type, first, second, third = payload
            seed.byte(value_type)
            for v in (first, second, third):
                seed.integer(v)
        elif kind == 7:
            seed.byte(len(payload[0]))
            for c in payload[0]:
                seed.byte(CHART_LIST_ALPHABET.index(c))
    if records > 1:
        seed.byte(file_name[0])
        if file_name[0] == FILE_TEXT:
            seed.text(file_name[1])


def string(index, text):
    return (index, 0, text)


def chart_list(text):
    return (4, 7, text)


def slot(j, title, color, chart_number, study, subgraph):
    first = 12 + 3 * (j - 1)
    return [string(first, title), (first + 1, 3, color), (first + 2, 5, chart_number, study, subgraph)]


def input_array(seed, mode=0, size=0, extra=0):
    seed.byte(mode)
    if mode == 4:
        seed.byte(size + 3)
        seed.byte(extra + 3)


def subgraphs(seed, items):
    """items: (chart, study, subgraph, mode, values, size, extra)."""
    seed.byte(len(items))
    for chart_number, study, index, mode, values, size, extra in items:
        seed.number(chart_number)
        seed.byte(study)
        seed.byte(index)
        seed.byte(mode)
        seed.byte(len(values))
        for v in values:
            seed.price(v)
        if mode == 2:
            seed.integer(size)
            seed.integer(extra)
        elif mode == 3:
            seed.byte(size + 3)
            seed.byte(extra + 3)
        else:
            seed.byte(extra + 3)


def drawings(seed, items):
    """items: (chart, kind, first, second, color, text)."""
    seed.byte(len(items))
    for chart_number, kind, first, second, color, text in items:
        seed.number(chart_number)
        seed.byte(kind)
        seed.price(first)
        seed.price(second)
        seed.integer(color)
        seed.text(text)


def bar_zero_call(seed, final=False, picked=False, plan=None):
    seed.byte((1 if final else 0) | (2 if picked else 0))
    call_plan(seed, **(plan or {}))


def pick(seed, bar=0, final=False, defaults=False, picked_id=None, plan=None):
    seed.from_table(BARS, bar, seed.integer)
    seed.byte((1 if final else 0) | (2 if defaults else 0) | (4 if picked_id is not None else 0))
    if picked_id is not None:
        seed.number(picked_id)
    call_plan(seed, **(plan or {}))


def scenario(count_index=0, chart_args=None, defaults_args=None, changes=(), file_name=(FILE_OUT,),
             array=None, subgraph_items=(), drawing_items=(), bar_args=None, pick_args=None):
    seed = Seed()
    seed.byte(count_index)
    chart(seed, **(chart_args or {}))
    defaults_call(seed, **(defaults_args or {}))
    edits(seed, list(changes), INPUT_COUNTS[count_index], file_name)
    input_array(seed, **(array or {}))
    subgraphs(seed, subgraph_items)
    drawings(seed, drawing_items)
    bar_zero_call(seed, **(bar_args or {}))
    pick(seed, **(pick_args or {}))
    return bytes(seed.data)


NAN, INF = float("nan"), float("inf")

# Every source: slots of the own chart, another chart, on request and without
# data; lines, rays, rectangles with fills; a chart listed twice.
RICH = dict(
    changes=[chart_list("1, 2,1")]
    + slot(1, 'Alpha "quoted", comma', 0x0000FF, 1, 1, 0)
    + slot(2, "L" * 600, 0x00FF00, 2, 3, 3)
    + slot(3, "Gamma", 0xFF0000, 3, 1, 1)
    + slot(4, "No data", 0x123456, 4, 1, 1),
    subgraph_items=[(1, 1, 0, 0, [100.0, 101.0, 102.0], 0, 0),
                    (2, 3, 3, 0, [90.0, 101.0], 0, 0),
                    (3, 1, 1, 1, [99.5], 0, 0),
                    (4, 1, 1, 2, [], 3, 0)],
    drawing_items=[(1, LINE, 100.0, 0.0, 0x111111, "Line A"),
                   (1, RAY, 101.0, 0.0, 0x333333, "Ray"),
                   (1, RECTANGLE, 98.0, 99.0, 0x444444, "SP"),
                   (1, RECTANGLE, 99.5, 99.0, 0x555555, "SP2"),
                   (2, LINE, 98.5, 0.0, 0x666666, "On fill"),
                   (2, RECTANGLE, 110.0, 110.0, 0x777777, 'Flat, "edge"')])


def rich_pick(**plan):
    """The rich export, picked with the plan's faults, folder and nested calls."""
    return scenario(pick_args={"plan": plan}, **RICH)


SEEDS = {
    "rich_export": scenario(**RICH),
    # Ticks and prices that no chart should have.
    "odd_ticks_and_prices": scenario(
        chart_args={"tick": 1e-30},
        changes=[chart_list("1")],
        drawing_items=[(1, RECTANGLE, 0.0, 1.0, 1, "tiny tick"),
                       (1, RECTANGLE, NAN, 100.0, 2, "nan"),
                       (1, RECTANGLE, -INF, INF, 3, "inf"),
                       (1, LINE, 3.4028235e38, 0.0, 4, "max"),
                       (1, RAY, -0.0, 0.0, 5, "")]),
    "not_a_number_tick": scenario(
        chart_args={"tick": NAN, "value_format": 15},
        changes=[chart_list("1,1")],
        drawing_items=[(1, RECTANGLE, 100.0, 101.0, 1, "SP")]),
    # Inputs of value types the study never declares there.
    "wrong_value_types": scenario(
        changes=[(0, 6, 8, 0x12345678, 0x40E5F4, 7), (2, 6, 25, 1, 0x40E5F4, 3),
                 (3, 4, 7, None), (4, 6, 23, 0, 0x41DFFFFF, 0), (5, 2, True),
                 (7, 3, 5), (8, 6, 2, 0x3F800000, 0, 0), (9, 6, 9, 0, 0x3FF00000, 3),
                 (10, 6, 10, 0, 0, 0), (11, 1), (13, 6, 5, 1, 0, 0), (14, 6, 21, 1, 1, 0),
                 (17, 6, 20, 1, 2, 3)],
        subgraph_items=[(1, 1, 0, 0, [5.0], 0, 0), (0, 0, 0, 0, [7.0], 0, 0)],
        drawing_items=[(0, LINE, 1.0, 0.0, 0, "on chart 0")]),
    "withheld_records": scenario(
        array={"mode": 3},
        subgraph_items=[(0, 0, 0, 0, [1.0], 0, 0)]),
    "odd_array_bound": scenario(
        array={"mode": 4, "size": -1, "extra": 20},
        subgraph_items=[(0, 0, 0, 0, [1.0], 0, 0)]),
    "failing_menu_entry": scenario(
        chart_args={"menu_id": 0, "menu_results": [-1, 0]},
        bar_args={"final": True},
        pick_args={"bar": 1, "picked_id": -1}),
    "subgraph_sizes": scenario(
        changes=slot(1, "own", 1, 1, 1, 1) + slot(2, "big", 2, 2, 1, 1)
        + slot(3, "short", 3, 3, 1, 1) + slot(4, "negative", 4, 4, 1, 1),
        subgraph_items=[(1, 1, 1, 3, [1.0, 2.0, 3.0], 2, -1),
                        (2, 1, 1, 2, [], INT_MAX, INT_MIN),
                        (3, 1, 1, 1, [4.0, 5.0], 0, -3),
                        (4, 1, 1, 3, [6.0], -3, 4)],
        pick_args={"bar": INT_MAX}),
    "price_texts_with_quotes_and_breaks": scenario(
        chart_args={"price_texts": ['a"b', "", "x,\r\ny", "Q" * 600]},
        changes=[chart_list("1"), string(0, 'S"y,m'), string(11, ""), string(5, '"'),
                 (3, 4, 2, 'ri"ght')],
        drawing_items=[(1, LINE, 1.0, 0.0, 1, 'n"o,t\r\ne'), (1, LINE, 2.0, 0.0, 2, ""),
                       (1, RECTANGLE, 3.0, 5.0, 3, "R" * 200)]),
    "extreme_bar_own_chart": scenario(
        changes=slot(1, "first", 1, 1, 2, 0),
        subgraph_items=[(1, 2, 0, 0, [1.0, 2.0, 3.0], 0, 0)],
        pick_args={"bar": INT_MIN, "final": True}),
    "few_records": scenario(count_index=1, changes=[string(11, "shared")]),
    "no_records": scenario(count_index=3),
    "defaults_flags_and_pick_during_defaults": scenario(
        defaults_args={"final": True, "picked": True, "bar": -1},
        file_name=(FILE_DECLARED,),
        pick_args={"defaults": True}),
    "file_that_cannot_be_made": scenario(file_name=(FILE_MISSING_FOLDER,)),
    "file_name_from_a_text": scenario(file_name=(FILE_TEXT, "na\\me with, comma")),
    # A last part of 255 characters, the longest a file system takes.
    "longest_file_name": scenario(file_name=(FILE_TEXT, "n" * 251 + ".csv")),
    # Names the rule refuses, one of each reason, and one that ends in a folder;
    # the device's port number is ¹ in UTF-8, as the Linux build reads names.
    **{"refused_name_" + label: scenario(file_name=(FILE_TEXT, name)) for label, name in [
        ("device", "sub\\Lpt\xc2\xb9.csv"), ("outside", "..\\out.csv"),
        ("colon", "out.csv:stream"), ("trailing_dot", "out.csv."),
        ("extension", "out.txt"), ("folder", "sub\\")]},
    # Dates, times and doubles where the study reads a colour or a yes/no.
    "date_and_double_value_types": scenario(
        changes=[(2, 6, 8, 0, 0x40E5F4, 0), (8, 6, 23, 0, 0x3FF00000, 0),
                 (9, 6, 8, 0, 0x41DFFFFF, 0), (10, 6, 8, 0, 0xC1DFFFFF, 0),
                 (13, 6, 23, 0, 0x40590000, 0), (14, 6, 8, 0, 0x3FF00000, 0)]),
    # The machine refuses: a heap request, a write, a file step.
    "out_of_memory_in_the_export": rich_pick(request=12),
    "out_of_memory_in_the_defaults_call": scenario(defaults_args={"plan": {"request": 40}}),
    "failed_header_write": rich_pick(write=1, target=EARLIER_FILE),
    "short_row_write": rich_pick(write=3, short=True, target=EARLIER_FILE),
    "failed_flush": rich_pick(steps=FLUSH, target=EARLIER_FILE),
    "failed_close": rich_pick(steps=CLOSE, target=EARLIER_FILE),
    "failed_replacement": rich_pick(steps=REPLACE, target=EARLIER_FILE),
    "failed_removal_after_a_failed_write": rich_pick(write=2, steps=REMOVE,
                                                     target=EARLIER_FILE),
    "failed_check_of_the_target": rich_pick(steps=PROBE, target=EARLIER_FILE),
    "failed_creation": rich_pick(steps=CREATE),
    # What already lies in the data folder.
    "target_is_a_hard_link_outside": rich_pick(target=HARD_LINK_OUT),
    "target_is_a_symbolic_link_outside": rich_pick(target=SYMLINK_OUT),
    "target_is_a_folder": rich_pick(target=FOLDER),
    "target_is_a_pipe": rich_pick(target=PIPE),
    "target_is_a_link_to_a_device": rich_pick(target=DEVICE_LINK),
    "target_is_a_dangling_link": rich_pick(target=DANGLING_LINK),
    "leftover_file": rich_pick(target=EARLIER_FILE, leftover=EARLIER_FILE),
    "leftover_hard_link_outside": rich_pick(leftover=HARD_LINK_OUT),
    "leftover_symbolic_link_outside": rich_pick(leftover=SYMLINK_OUT),
    "leftover_pipe_and_failed_removal": rich_pick(leftover=PIPE, steps=REMOVE),
    # The host calls the study again while the export runs.
    "pick_again_during_the_export": rich_pick(nested_at=3),
    "pick_again_at_every_operation": rich_pick(nested_at=1, every_time=True),
    "defaults_call_during_the_export": rich_pick(nested_at=5, nested=NESTED_DEFAULTS),
    "bar_zero_call_during_the_export": rich_pick(nested_at=2, nested=NESTED_BAR_ZERO,
                                                 every_time=True),
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    # The empty input decodes to a plain export with every default.
    open(os.path.join(folder, "empty"), "wb").close()


if __name__ == "__main__":
    main()
