#!/usr/bin/python3
"""Counts the numbers of a worksheet that a workbook does not hold as the file's own doubles.

    exact_numbers.py FILE.WKS FILE.xlsx

Reads the NUMBER records of the worksheet (every cell of the benchmark sheets is one) and
the first sheet of the workbook with openpyxl, and prints "N numbers, M read back otherwise".
"""
import struct
import sys

import openpyxl

NUMBER = 0x0E


def worksheet_numbers(path):
    data = open(path, "rb").read()
    numbers = {}
    at = 0
    while at + 4 <= len(data):
        opcode, length = struct.unpack_from("<HH", data, at)
        body = data[at + 4:at + 4 + length]
        at += 4 + length
        if opcode == NUMBER and length == 13:
            _, column, row, value = struct.unpack("<BHHd", body)
            numbers[(row, column)] = value
    return numbers


def workbook_numbers(path):
    book = openpyxl.load_workbook(path, read_only=True, data_only=True)
    numbers = {}
    for row, cells in enumerate(book.worksheets[0].iter_rows(values_only=True)):
        for column, value in enumerate(cells):
            if isinstance(value, (int, float)):
                numbers[(row, column)] = float(value)
    return numbers


def main():
    expected = worksheet_numbers(sys.argv[1])
    read = workbook_numbers(sys.argv[2])
    otherwise = sum(1 for cell, value in expected.items() if read.get(cell) != value)
    print("%d numbers, %d read back otherwise" % (len(expected), otherwise))


main()
