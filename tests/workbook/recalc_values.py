#!/usr/bin/python3
"""Prints the values of a workbook's first sheet, one cell a line: NAME KIND VALUE.

    recalc_values.py FILE.xlsx [--formulas]

With --formulas, each formula cell also gives a line NAME f FORMULA, each comment a line
NAME comment TEXT, and each cell set to wrap its text a line NAME wrap.

KIND is n (number; a date as its serial number), s (text), e (error), b (truth value);
the value follows as the reader gives it (repr of a number; a line break in a text as \n). The formula tests read a recalculated workbook with it.
"""
import datetime
import sys

import openpyxl
from openpyxl.comments import comment_sheet
from openpyxl.utils.datetime import to_excel


def comments_without_authors(self):
    """gnumeric saves comments with an empty list of authors, which openpyxl cannot index."""
    authors = self.authors.author
    for c in self.commentList:
        author = authors[c.authorId] if c.authorId < len(authors) else ""
        yield c.ref, comment_sheet.Comment(c.content, author, c.height, c.width)


comment_sheet.CommentSheet.comments = property(comments_without_authors)

book = openpyxl.load_workbook(sys.argv[1], data_only=True)
sheet = book.worksheets[0]
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is None:
            continue
        value = cell.value
        if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
            value = to_excel(value)  # a date format shows the serial as a date
        if cell.data_type == "e":
            kind = "e"
        elif isinstance(value, bool):
            kind = "b"
        elif isinstance(value, (int, float)):
            kind = "n"
        else:
            kind = "s"
        value = repr(float(value)) if kind == "n" else str(value)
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
