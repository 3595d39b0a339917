#!/usr/bin/python3
"""Prints the cells that gnumeric's and LibreOffice's own imports of a worksheet agree on.

    peer_cells.py FILE FOLDER

gnumeric writes each sheet as CSV into FOLDER (its XLSX of such files is not always
well-formed XML), LibreOffice an XLSX workbook that openpyxl reads. One line a cell both
give the same value: SHEET!NAME KIND VALUE, SHEET the sheet's 0-based index, KIND n (VALUE
as repr of the float) or s. Exit code 77 when a program is missing.
"""
import csv
import glob
import os
import shutil
import subprocess
import sys

try:
    import openpyxl
    import openpyxl.utils
    import read_sheets  # noqa: F401 (reads comments of any author, quiets the warnings)
except ImportError:
    sys.exit(77)


def kind_and_value(value):
    if isinstance(value, (int, float)):
        return "n " + repr(float(value))
    try:
        return "n " + repr(float(value))
    except ValueError:
        return "s " + str(value)


def gnumeric_cells(folder):
    cells = {}
    for path in glob.glob(os.path.join(folder, "gnumeric.csv.*")):
        index = int(path.rsplit(".", 1)[1])
        with open(path, newline="", encoding="utf-8", errors="replace") as f:
            for r, row in enumerate(csv.reader(f)):
                for c, value in enumerate(row):
                    if value != "":
                        name = openpyxl.utils.get_column_letter(c + 1) + str(r + 1)
                        cells["%d!%s" % (index, name)] = kind_and_value(value)
    return cells


def workbook_cells(path):
    book = openpyxl.load_workbook(path, data_only=True)
    cells = {}
    for index, sheet in enumerate(book.worksheets):
        for row in sheet.iter_rows():
            for cell in row:
                value = cell.value
                if value is None or isinstance(value, bool):
                    continue
                cells["%d!%s" % (index, cell.coordinate)] = kind_and_value(value)
    return cells


def main():
    source, folder = sys.argv[1], sys.argv[2]
    if shutil.which("ssconvert") is None or shutil.which("soffice") is None:
        sys.exit(77)
    subprocess.run(["ssconvert", "-S", source, os.path.join(folder, "gnumeric.csv")],
                   capture_output=True, check=True)
    profile = os.path.join(folder, "profile")
    subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless",
                    "--convert-to", "xlsx", "--outdir", os.path.join(folder, "lo"), source],
                   capture_output=True, check=True)
    name = os.path.splitext(os.path.basename(source))[0] + ".xlsx"
    ours, theirs = gnumeric_cells(folder), workbook_cells(os.path.join(folder, "lo", name))
    for where in sorted(ours):
        if theirs.get(where) == ours[where]:
            print(where, ours[where])


main()
