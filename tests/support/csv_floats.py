#!/usr/bin/env python3
"""Reads CSV on standard input with Python's own csv module, an independent
reader, and checks that every field of every row after the header reads as a
float: what a spreadsheet needs to add them. With column numbers (from 1),
only those columns are checked. Prints the rows read; exits 1 on the first
field that is no float, naming it."""
import csv
import sys

columns = [int(c) - 1 for c in sys.argv[1:]]
rows = list(csv.reader(sys.stdin))
if not rows:
    sys.exit("no header")
for number, row in enumerate(rows[1:], start=2):
    if len(row) != len(rows[0]):
        sys.exit(f"line {number}: {len(row)} fields, the header has {len(rows[0])}")
    for column in columns or range(len(row)):
        try:
            float(row[column])
        except ValueError:
            sys.exit(f"line {number}, column {column + 1}: {row[column]!r} is no float")
print(len(rows) - 1)
