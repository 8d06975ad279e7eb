#pragma once
// Printing built report pages on QPrinter: the printer check, the print
// dialog with the page range, the job that reads every chosen page file back
// and draws it scaled to the printable area. Qt's PDF output counts as an
// installed printer, so a machine without a printer still hands out a PDF.
#include "report/reporttable.h"

#include <QSize>
#include <QString>

class QPainter;
class QPrinter;

namespace report {

class TReportRunTime;

inline const QString kNoPrinterMessage = QStringLiteral("未安装打印机");
inline const QString kNoPrinterCaption = QStringLiteral("警告");
inline const QString kPrintJobTitle = QStringLiteral("Torvik软件");

// A fixed destination for print jobs: with a file name set, jobs write that
// PDF without asking (tests, batch output); pages 0..0 mean all pages.
struct PrintOutputOverride {
    QString pdfFile;
    int fromPage = 0;
    int toPage = 0;
};
PrintOutputOverride& PrintOutput();

bool HasPhysicalPrinter();
// A physical printer, or PDF output.
bool PrinterAvailable();
// Paper and orientation from the app-wide paper setting; PDF output (no
// margins) when no physical printer is installed.
void ConfigurePrinter(QPrinter& printer);
// The printable area of the configured printer in page pixels (96 per inch).
QSize PrinterPagePixels();

// The runtime's printer check: false (after "未安装打印机") when not even PDF
// output is available; notes the result in NoPrinter().
bool CheckPrinter();

// Draws a read page on the painter of a printer whose printable area is
// `printable` (device pixels): the page of `pageSize` page pixels scaled
// isotropically into it, no guide lines.
void RenderPage(QPainter& painter, const QSizeF& printable, const TReportTable& page, const QSize& pageSize);

// The print job over the runtime's built pages: the print dialog with the
// page range unless `direct` (or an output override), then pages from..to
// read back and drawn. A page file that cannot be read aborts the job with
// its message; nothing half-printed is left (a PDF begun is removed).
// Returns true when pages were printed.
bool PrintPages(TReportRunTime& rt, bool direct);

// Aborts the running job; false when that failed or none runs.
bool AbortPrinting();
bool IsPrinting();

// Where a PDF goes by default: the user's documents folder, named after the
// template ("报价单.pdf").
QString DefaultPdfFileName(const QString& reportFile);

}  // namespace report
