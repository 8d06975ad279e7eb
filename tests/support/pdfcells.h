#pragma once
// What a print job drew, cell by cell, beside what a PDF reader gets back
// out of the printed file in each cell's place (pdftotext -bbox).
#include "report/reportruntime.h"

#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace testsupport {

// The program's font substitutions (the Windows faces of the templates drawn
// in the CJK font) for the life of the object, undone afterwards for the
// tests that share the process.
class ScopedProgramFonts {
public:
    ScopedProgramFonts();
    ~ScopedProgramFonts();
    ScopedProgramFonts(const ScopedProgramFonts&) = delete;
    ScopedProgramFonts& operator=(const ScopedProgramFonts&) = delete;
};

struct DrawnCell {
    int page = 0;   // 1-based, in the order printed
    QRect rect;     // page pixels
    QString text;   // as drawn
    bool bold = false;
};

// The cells with text on the runtime's built pages, read back from the page
// files as the print job reads them.
QList<DrawnCell> drawnCells(report::TReportRunTime& rt);

struct PrintedPages {
    bool printed = false;
    QList<DrawnCell> cells;
    QSize pageSize;  // page pixels
};

// Builds the runtime's pages, notes the cells they draw and prints every
// page into `pdf` as a print job does.
PrintedPages printNotingCells(report::TReportRunTime& rt, const QString& pdf);

struct PdfWord {
    int page = 0;  // 1-based
    QRectF box;    // points, from the page's top left
    QString text;
};

// The words pdftotext finds, and each page's size in points.
QList<PdfWord> pdfWords(const QString& file, QList<QSizeF>* pageSizes = nullptr);

// The text a reader gets in a cell's place: the words whose middle lies in
// the cell, line by line and left to right. Readers put blanks where they
// see gaps, not where blanks were drawn, so none is put between the words.
// `pageSize` is the page in page pixels, `pdfPage` the printed page in points.
QString pdfTextInCell(const QList<PdfWord>& words, const DrawnCell& cell, const QSize& pageSize,
                      const QSizeF& pdfPage);

// A drawn text as it is compared with what a reader gets: blanks and line
// breaks left out.
QString withoutBlanks(const QString& drawn);

}  // namespace testsupport
