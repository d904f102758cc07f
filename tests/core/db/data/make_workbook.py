#!/usr/bin/python3
# Writes OLD_BOOK.XLS, the old binary workbook the table-loading tests read.
# Needs Debian's python3-xlwt; the tests themselves read the file only.
import datetime
import xlwt

book = xlwt.Workbook(encoding="utf-8")
units = book.add_sheet("Units")
for col, caption in enumerate(["ID", "FACTOR", "NOTE"]):
    units.write(0, col, caption)
rows = [("KG", 1, "base"), ("T", 1000.5, "Tonne"), ("Ü'q", -0.25, None)]
for r, (ident, factor, note) in enumerate(rows, start=1):
    units.write(r, 0, ident)
    units.write(r, 1, factor)
    if note is not None:
        units.write(r, 2, note)
dates = book.add_sheet("Dates")
dates.write(0, 0, "DAY")
dates.write(0, 1, "")
dates.write(1, 0, datetime.date(2024, 3, 5), xlwt.easyxf(num_format_str="DD.MM.YYYY"))
dates.write(1, 1, 7)
book.save("OLD_BOOK.XLS")
