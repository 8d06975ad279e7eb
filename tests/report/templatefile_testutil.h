#pragma once
// Shared by the cell and report file tests: a measurer with exact numbers
// and a builder that lays out file bytes field by field, independently of
// the writer under test.
#include "report/papersettings.h"
#include "report/reportcell.h"
#include "report/reporttable.h"
#include "report/textmeasure.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cstdint>

namespace reporttest {

// Every character is 8 pixels wide, every line 16 high; lines break at the
// cell width and at CR LF. A trailing CR LF adds nothing (the cell adds it).
class FixedMeasurer : public report::TextMeasurer {
public:
    int TextHeight(const QString& text, const report::LogFont&, int width, int) override {
        QString s = text;
        if (s.endsWith(QLatin1String("\r\n")))
            s.chop(2);
        const int perLine = width / 8 > 0 ? width / 8 : 1;
        int lines = 0;
        for (const QString& part : s.split(QLatin1String("\r\n")))
            lines += part.isEmpty() ? 1 : int((part.size() + perLine - 1) / perLine);
        return lines * 16;
    }
    int LetterHeight(const report::LogFont&) override { return 16; }
};

// A test measuring with FixedMeasurer; loading a file sets the current
// paper, so the one before is put back afterwards.
class FixedMeasureTest : public ::testing::Test {
protected:
    void SetUp() override { savedPaper = report::CurrentPaper(); }
    void TearDown() override { report::SetCurrentPaper(savedPaper); }

    FixedMeasurer measurer;
    report::ScopedTextMeasurer scoped{&measurer};
    report::PaperSetting savedPaper;
};

class Bytes {
public:
    Bytes& u8(std::uint8_t v) { m_b.append(char(v)); return *this; }
    Bytes& u16(std::uint16_t v) { char b[2]; qToLittleEndian(v, b); m_b.append(b, 2); return *this; }
    Bytes& i32(std::int32_t v) { char b[4]; qToLittleEndian(v, b); m_b.append(b, 4); return *this; }
    Bytes& rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) { return i32(l).i32(t).i32(r).i32(b); }
    Bytes& raw(const QByteArray& b) { m_b.append(b); return *this; }
    Bytes& str(const QByteArray& gbk) { i32(std::int32_t(gbk.size())); m_b.append(gbk); return *this; }
    QByteArray bytes() const { return m_b; }
    int size() const { return int(m_b.size()); }

private:
    QByteArray m_b;
};

// The 60 bytes of the default cell font: lfHeight -16, DEFAULT_CHARSET, "Tahoma".
inline QByteArray defaultFontBytes() {
    Bytes f;
    f.i32(-16).i32(0).i32(0).i32(0).i32(0);
    f.u8(0).u8(0).u8(0).u8(1).u8(0).u8(0).u8(0).u8(0);
    QByteArray face("Tahoma");
    face.resize(32, '\0');
    f.raw(face);
    return f.bytes();
}

struct HeaderSpec {
    std::uint16_t magic = 0xAA57;
    std::int32_t zoom = 100, pageWidth = 768, pageHeight = 1058;
    std::int32_t leftPx = 77, topPx = 38, rightPx = 77, bottomPx = 58;
    std::int32_t leftMm = 20, topMm = 10, rightMm = 20, bottomMm = 15;
    std::uint8_t flag = 1;
    std::int32_t rowsPerPage = 0, reserved = 1;
};

inline void writeHeader(Bytes& b, const HeaderSpec& h, const QList<std::int32_t>& cellCounts) {
    b.u16(h.magic).i32(h.zoom).i32(h.pageWidth).i32(h.pageHeight);
    b.i32(h.leftPx).i32(h.topPx).i32(h.rightPx).i32(h.bottomPx);
    b.i32(h.leftMm).i32(h.topMm).i32(h.rightMm).i32(h.bottomMm);
    b.u8(h.flag).i32(h.rowsPerPage).i32(h.reserved).i32(std::int32_t(cellCounts.size()));
    for (std::int32_t n : cellCounts)
        b.i32(n);
}

// A cell record with the values of a new cell of the given geometry.
struct CellSpec {
    std::int32_t inset = 5, index = 0, left = 77, width = 100;
    std::int32_t rect[4] = {0, 0, 0, 0};
    std::int32_t textRect[4] = {0, 0, 0, 0};
    std::int32_t fixedHeight = 0, requiredHeight = 20, groupHeight = 0;
    std::int32_t diagonals = 0, textColor = 0, backColor = 0xFFFFFF, horzAlign = 0, vertAlign = 1;
    std::uint8_t readOnly = 0;
    QByteArray text;          // code page 936 bytes
    QByteArray format;
    QByteArray bmp;           // written when not empty (0xAA57)
    QByteArray font = defaultFontBytes();
    std::int32_t ownerLine = -1, ownerCell = -1;
    QList<QPair<std::int32_t, std::int32_t>> slaves;
};

inline void writeCell(Bytes& b, const CellSpec& c, std::uint16_t magic) {
    b.i32(c.inset).i32(c.index).i32(c.left).i32(c.width);
    b.rect(c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
    b.rect(c.textRect[0], c.textRect[1], c.textRect[2], c.textRect[3]);
    b.i32(c.fixedHeight).i32(c.requiredHeight).i32(c.groupHeight);
    for (int side = 0; side < 4; ++side)
        b.u8(1).i32(1);
    b.i32(c.diagonals).i32(c.textColor).i32(c.backColor).i32(c.horzAlign).i32(c.vertAlign);
    b.u8(c.readOnly).str(c.text);
    if (magic >= 0xAA56)
        b.str(c.format);
    if (magic >= 0xAA57) {
        b.u8(c.bmp.isEmpty() ? 0 : 1);
        b.raw(c.bmp);
    }
    b.raw(c.font).i32(c.ownerLine).i32(c.ownerCell).i32(std::int32_t(c.slaves.size()));
    for (const auto& s : c.slaves)
        b.i32(s.first).i32(s.second);
}

inline void writeLineRecord(Bytes& b, std::int32_t index, std::int32_t minHeight, std::int32_t dragHeight,
                            std::int32_t top, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t bt) {
    b.i32(index).i32(minHeight).i32(dragHeight).i32(top).rect(l, t, r, bt);
}

inline void writeTrailer(Bytes& b, std::int32_t paperSize = 9, std::int32_t orientation = 1,
                         std::int32_t length = 2970, std::int32_t width = 2100, std::int32_t linesBeforeFooter = 0) {
    b.i32(paperSize).i32(orientation).i32(length).i32(width).i32(linesBeforeFooter);
}

// A whole file of lines of cells; line records as a simple stack from top 38.
inline QByteArray buildFile(const HeaderSpec& h, const QList<QList<CellSpec>>& lines,
                            std::int32_t linesBeforeFooter = 0) {
    Bytes b;
    QList<std::int32_t> counts;
    for (const auto& l : lines)
        counts.append(std::int32_t(l.size()));
    writeHeader(b, h, counts);
    std::int32_t top = h.topPx;
    for (int i = 0; i < lines.size(); ++i) {
        writeLineRecord(b, i, 20, 0, top, 0, 0, 0, 0);
        for (const CellSpec& c : lines[i])
            writeCell(b, c, h.magic);
        top += 20;
    }
    writeTrailer(b, 9, 1, 2970, 2100, linesBeforeFooter);
    return b.bytes();
}

// Two lines of two cells; each column merged over both lines; a picture in
// the first owner.
inline void makeMergedTable(report::TReportTable& t) {
    for (int l = 0; l < 2; ++l)
        t.AddLine()->CreateCells(77, 2, 200);
    t.Layout();
    t.CellAt(0, 0)->AddSlave(t.CellAt(1, 0));
    t.CellAt(0, 1)->AddSlave(t.CellAt(1, 1));
    t.CellAt(0, 0)->SetCellText(QStringLiteral("合并"));
    t.CellAt(0, 1)->SetCellText(QStringLiteral("right"));
    t.CellAt(0, 1)->SetDisplayFormat(QStringLiteral("0.00"));
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(2, 1, qRgb(0, 0, 255));
    t.CellAt(0, 0)->SetPicture(img);
    t.CellAt(0, 0)->SetHasPicture(true);
    t.Layout();
}

}  // namespace reporttest
