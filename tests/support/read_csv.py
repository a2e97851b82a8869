#!/usr/bin/env python3
"""CSV on standard input read back as a spreadsheet would, by Python's own csv
module: a reader that shares no code with the program. The header must be the
one given; every field must read as a number, or be empty where the program
writes no value. Prints the numbers read, one row a line ("empty" for an empty
field) and their column sums, or says what is wrong with status 1. With
--decimal-comma first, as a spreadsheet set to a decimal-comma language reads
it: ";" between fields, "," for the point, and no "." in any number."""

import csv
import sys


def main():
    arguments = sys.argv[1:]
    decimal_comma = arguments[:1] == ["--decimal-comma"]
    if decimal_comma:
        arguments = arguments[1:]
    separator = ";" if decimal_comma else ","
    expected_header = arguments[0].split(separator)
    rows = list(csv.reader(sys.stdin, delimiter=separator))
    if not rows or rows[0] != expected_header:
        sys.exit(f"header {rows[0] if rows else None} is not {expected_header}")
    sums = [0.0] * len(expected_header)
    for number, row in enumerate(rows[1:], start=2):
        if len(row) != len(expected_header):
            sys.exit(f"row {number} has {len(row)} fields: {row}")
        read = []
        for column, field in enumerate(row):
            if field == "":
                read.append("empty")
                continue
            if decimal_comma and "." in field:
                sys.exit(f"row {number}: {field!r} has a point")
            try:
                value = float(field.replace(",", ".") if decimal_comma else field)
            except ValueError:
                sys.exit(f"row {number}: {field!r} is not a number")
            sums[column] += value
            read.append(repr(value))
        print(" ".join(read))
    print("sums " + " ".join(repr(round(s, 6)) for s in sums))


main()
