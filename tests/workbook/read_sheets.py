#!/usr/bin/python3
"""Prints the values of every sheet of a workbook, one cell a line: SHEET!NAME KIND VALUE.

    read_sheets.py FILE.xlsx [--formulas]

KIND is n (number), s (text), e (error) or b (truth value). With --formulas, each formula
cell also gives a line SHEET!NAME f FORMULA, each comment SHEET!NAME comment TEXT, each
number format other than General SHEET!NAME format CODE, and each
column width SHEET!LETTER width WIDTH. The sheets come first, one line each: sheet NAME.
"""
import sys
import warnings

import openpyxl

from openpyxl_cells import kind_and_value

warnings.filterwarnings("ignore")  # the other programs' workbooks lack a default style


def main():
    path = sys.argv[1]
    book = openpyxl.load_workbook(path, data_only=True)
    for sheet in book.worksheets:
        print("sheet", sheet.title)
    for sheet in book.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                kind, value = kind_and_value(cell, dates_as_serials=False)
                print("%s!%s %s %s" % (sheet.title, cell.coordinate, kind, value.replace("\n", " ")))

    if "--formulas" in sys.argv[2:]:
        for sheet in openpyxl.load_workbook(path).worksheets:
            for row in sheet.iter_rows():
                for cell in row:
                    where = "%s!%s" % (sheet.title, cell.coordinate)
                    if cell.data_type == "f":
                        print(where, "f", cell.value)
                    if cell.value is not None and cell.number_format != "General":
                        print(where, "format", cell.number_format)
                    if cell.comment is not None:
                        print(where, "comment", cell.comment.text.replace("\n", " "))
            for letter, dimension in sorted(sheet.column_dimensions.items()):
                if dimension.width:
                    print("%s!%s width %g" % (sheet.title, letter, dimension.width))


if __name__ == "__main__":
    main()
