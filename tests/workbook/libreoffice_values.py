#!/usr/bin/python3
"""Prints the numbers and texts of a workbook's first sheet as LibreOffice holds them.

    libreoffice_values.py FILE.xlsx

One cell a line, NAME n VALUE (repr of the double LibreOffice read) or NAME s TEXT, as
recalc_values.py prints them. LibreOffice writes numbers with 15 digits into every file it
saves, so only its own running copy, asked through UNO, shows what it read. It runs with a
profile of its own, which it leaves behind in a temporary folder removed at the end.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

CONNECT_TRIES = 300  # tenths of a second for LibreOffice to start


def column_name(column):
    name = ""
    column += 1
    while column:
        column, rest = divmod(column - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(CONNECT_TRIES):
        try:
            return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:  # not listening yet
            time.sleep(0.1)
    raise SystemExit("LibreOffice did not answer")


def print_values(context, path):
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop",
                                                               context)
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)),
                                            "_blank", 0, (hidden,))
    sheet = document.Sheets.getByIndex(0)
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    end = cursor.getRangeAddress()
    rows = sheet.getCellRangeByPosition(0, 0, end.EndColumn, end.EndRow).getDataArray()
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            name = column_name(c) + str(r + 1)
            if isinstance(value, float):
                print(name, "n", repr(value))
            elif value != "":
                print(name, "s", value.replace("\n", " "))
    document.close(True)
    desktop.terminate()


def main():
    profile = tempfile.mkdtemp(prefix="plotgen-lo-")
    pipe = "plotgen%d" % os.getpid()
    office = subprocess.Popen(
        ["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--invisible",
         "--norestore", "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        print_values(connect(pipe), sys.argv[1])
    finally:
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
        shutil.rmtree(profile, ignore_errors=True)


main()
