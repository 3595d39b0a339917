#!/usr/bin/python3
"""Prints the values of a workbook's first sheet, one cell a line: NAME KIND VALUE.

    recalc_values.py FILE.xlsx [--formulas]

With --formulas, each formula cell also gives a line NAME f FORMULA, each comment a line
NAME comment TEXT, and each cell set to wrap its text a line NAME wrap.

KIND is n (number; a date as its serial number), s (text), e (error), b (truth value);
the value follows as the reader gives it (repr of a number; a line break in a text as \n). The formula tests read a recalculated workbook with it.
"""
import sys

import openpyxl

from openpyxl_cells import kind_and_value

book = openpyxl.load_workbook(sys.argv[1], data_only=True)
sheet = book.worksheets[0]
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is None:
            continue
        kind, value = kind_and_value(cell, dates_as_serials=True)
        print(cell.coordinate, kind, value.replace("\n", "\\n"))

if "--formulas" in sys.argv[2:]:
    for row in openpyxl.load_workbook(sys.argv[1]).worksheets[0].iter_rows():
        for cell in row:
            if cell.data_type == "f":
                print(cell.coordinate, "f", cell.value)
            if cell.comment is not None:
                print(cell.coordinate, "comment", cell.comment.text.replace("\n", " "))
            if cell.alignment is not None and cell.alignment.wrap_text:
                print(cell.coordinate, "wrap")
