#!/usr/bin/python3
"""Writes the small .xls workbooks that the import tests and the .xls fuzz
target read. Needs Debian's python3-xlwt (BIFF8). Run from anywhere:
    /usr/bin/python3 tests/data/xls/make_fixtures.py
The files are committed; run again only to change them."""
import datetime
import os
import shutil

import xlwt

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, "..", "..", "..", "fuzz", "corpus-xls")


def products():
    """A product list as users keep one: the used range starts at B3 with a
    header row; an empty row; a row repeating an earlier model and
    specification; a row a test puts into the database first; texts with
    quotes; a number and a date; a second sheet."""
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("产品")
    rows = [
        ["产品名称", "型号", "规格", "计量单位"],
        ["电力电缆", "YJV", "3*95+1*50", "米"],
        ["控制电缆", "KVV", "4*1.5", "米"],
        [],
        ["电力电缆", "YJV", "3*95+1*50", "米"],       # repeats the first product
        ["架空线", "JKLYJ", "1*70", "米"],           # the test stores this one first
        ["O'Brien \"特\"线", "BV'R", "2.5", "卷"],   # quotes kept verbatim
    ]
    for r, values in enumerate(rows):
        for c, value in enumerate(values):
            ws.write(2 + r, 1 + c, value)
    ws.write(10, 2, 1.5)                       # a number in the model column
    ws.write(10, 1, "数字与日期")
    date = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    ws.write(10, 3, datetime.date(2024, 3, 5), date)
    ws.write(10, 4, "米")
    other = wb.add_sheet("其他")
    other.write(0, 0, "别的表")
    wb.save(os.path.join(here, "products.xls"))


def clean():
    """Four valid rows from A1, no header, nothing to mark."""
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Sheet1")
    for r, values in enumerate([["电缆甲", "VV", "3*4", "米"], ["电缆乙", "VV", "3*6", "米"],
                                ["电缆丙", "VV", "3*10", "米"], ["电缆丁", "VV", "3*16", "米"]]):
        for c, value in enumerate(values):
            ws.write(r, c, value)
    wb.save(os.path.join(here, "clean.xls"))


def empty_sheet():
    wb = xlwt.Workbook(encoding="utf-8")
    wb.add_sheet("空表")
    wb.add_sheet("第二")
    wb.save(os.path.join(here, "empty.xls"))


def damaged():
    """The product workbook cut short, and a text file named .xls."""
    with open(os.path.join(here, "products.xls"), "rb") as f:
        data = f.read()
    with open(os.path.join(here, "truncated.xls"), "wb") as f:
        f.write(data[: len(data) // 3])
    with open(os.path.join(here, "text.xls"), "wb") as f:
        f.write("产品名称,型号,规格,计量单位\n".encode("utf-8"))


products()
clean()
empty_sheet()
damaged()
os.makedirs(corpus, exist_ok=True)
for name in ["products.xls", "clean.xls", "empty.xls", "truncated.xls"]:
    shutil.copy(os.path.join(here, name), os.path.join(corpus, name))
