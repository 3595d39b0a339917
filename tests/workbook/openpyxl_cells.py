"""What the workbook readers of the tests share: openpyxl made to read gnumeric's comments,
and a cell's value as KIND VALUE."""
import datetime

from openpyxl.comments import comment_sheet
from openpyxl.utils.datetime import to_excel


def comments_without_authors(self):
    """gnumeric saves comments with an empty list of authors, which openpyxl cannot index."""
    authors = self.authors.author
    for c in self.commentList:
        author = authors[c.authorId] if c.authorId < len(authors) else ""
        yield c.ref, comment_sheet.Comment(c.content, author, c.height, c.width)


comment_sheet.CommentSheet.comments = property(comments_without_authors)


def kind_and_value(cell, dates_as_serials):
    """KIND is n (number), s (text), e (error) or b (truth value); a number's value is its
    repr. A date is its serial number when dates_as_serials (a date format shows it)."""
    value = cell.value
    if dates_as_serials and isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        value = to_excel(value)
    if cell.data_type == "e":
        kind = "e"
    elif isinstance(value, bool):
        kind = "b"
    elif isinstance(value, (int, float)):
        kind = "n"
    else:
        kind = "s"
    return kind, repr(float(value)) if kind == "n" else str(value)
