#!/usr/bin/python3
"""Writes the small .xls workbooks that the import tests and the .xls fuzz
target read. Needs Debian's python3-xlwt (BIFF8). Run from anywhere:
    /usr/bin/python3 tests/data/xls/make_fixtures.py
The files are committed; run again only to change them."""
import datetime
import os
import shutil
import struct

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


def compound_file(stream_name, data):
    """A compound document holding one stream, in 512-byte sectors: one FAT
    sector, one directory sector, then the stream (at least 4096 bytes, so
    that it lives in the normal sectors, not in a mini stream)."""
    size = max(4608, (len(data) + 511) // 512 * 512)
    data = data + bytes(size - len(data))
    sectors = size // 512
    fat = [0xFFFFFFFD, 0xFFFFFFFE] + [3 + i for i in range(sectors - 1)] + [0xFFFFFFFE]
    fat += [0xFFFFFFFF] * (128 - len(fat))
    header = bytearray(512)
    header[0:8] = bytes.fromhex("D0CF11E0A1B11AE1")
    struct.pack_into("<HHHHH", header, 24, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into("<IIIIIIIII", header, 40, 0, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    struct.pack_into("<109I", header, 76, 0, *([0xFFFFFFFF] * 108))

    def entry(name, kind, child, start, length):
        e = bytearray(128)
        n = (name + "\0").encode("utf-16-le")
        e[0:len(n)] = n
        struct.pack_into("<HBB", e, 64, len(n), kind, 1)
        struct.pack_into("<III", e, 68, 0xFFFFFFFF, 0xFFFFFFFF, child)
        struct.pack_into("<II", e, 116, start, length)
        return bytes(e)

    directory = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry(stream_name, 2, 0xFFFFFFFF, 2, size)
    directory += bytes(512 - len(directory))
    return bytes(header) + struct.pack("<128I", *fat) + directory + data


def record(kind, body):
    return struct.pack("<HH", kind, len(body)) + body


def char_count_biff5():
    """A BIFF5 workbook in code page 936 as one spreadsheet program writes
    it: the lengths of sheet names and texts count characters, not bytes. The
    names can be listed (cut to their first half: "产", "其"), but the text
    "米" loses half of its two bytes, and FreeXL refuses the cells."""
    def bof(kind):
        return record(0x0809, struct.pack("<HHHH", 0x0500, kind, 0, 0))

    sheets = [("产品", [(0, 0, "产品名称"), (0, 1, "计量单位"), (1, 0, "电缆"), (1, 1, "米")]),
              ("其他", [(0, 0, "别的")])]
    head = bof(0x0005) + record(0x0042, struct.pack("<H", 936))
    bodies = []
    for _, cells in sheets:
        rows = max(r for r, _, _ in cells) + 1
        cols = max(c for _, c, _ in cells) + 1
        body = bof(0x0010) + record(0x0200, struct.pack("<HHHHH", 0, rows, 0, cols, 0))
        for r, c, text in cells:
            body += record(0x0204, struct.pack("<HHHH", r, c, 15, len(text)) + text.encode("gbk"))
        bodies.append(body + record(0x000A, b""))
    offset = len(head) + sum(4 + 7 + len(name.encode("gbk")) for name, _ in sheets) + 4
    globals_ = head
    for (name, _), body in zip(sheets, bodies):
        globals_ += record(0x0085, struct.pack("<IBBB", offset, 0, 0, len(name)) + name.encode("gbk"))
        offset += len(body)
    globals_ += record(0x000A, b"")
    with open(os.path.join(here, "charcount.xls"), "wb") as f:
        f.write(compound_file("Book", globals_ + b"".join(bodies)))


def too_large():
    """Bounds: a used range of 4,100 rows by 256 columns (over a million
    cells) from two values; one text of 8,000 characters shown in 2,100 cells (over sixteen
    million characters in all); three sheets that each declare 65,536 rows
    by 256 columns, which FreeXL sets up cell by cell when it opens the file."""
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("大表")
    ws.write(0, 0, "左上")
    ws.write(4099, 255, "右下")
    wb.save(os.path.join(here, "toolarge.xls"))

    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("长文字")
    text = "x" * 8000
    for i in range(2100):
        ws.write(i // 10, i % 10, text)
    wb.save(os.path.join(here, "longtext.xls"))

    wb = xlwt.Workbook(encoding="utf-8")
    for name in ["一", "二", "三"]:
        ws = wb.add_sheet(name)
        ws.write(0, 0, name)
        ws.write(65535, 255, name)
    wb.save(os.path.join(here, "hugesheets.xls"))


products()
clean()
empty_sheet()
damaged()
char_count_biff5()
too_large()
os.makedirs(corpus, exist_ok=True)
for name in ["products.xls", "clean.xls", "empty.xls", "truncated.xls", "charcount.xls", "toolarge.xls"]:
    shutil.copy(os.path.join(here, name), os.path.join(corpus, name))
