/*
 * Turns the runtime's built page files into a print job on QPrinter. The printer takes its paper
 * from the app-wide paper setting, and falls back to margin-free PDF output when no physical
 * printer is listed or an output override names a file. PrintPages picks the page range from the
 * override, a save dialog or the print dialog. It then reads each page file back through the
 * runtime, draws it with RenderPage scaled into the printable area, and clears the read page.
 * While pages are drawn, a file-scope pointer holds the job so AbortPrinting and IsPrinting can
 * reach it; JobScope clears it on every return.
 */
#include "report/printing.h"

#include "platform/messages.h"
#include "report/papersettings.h"
#include "report/pdftextmap.h"
#include "report/reportcontrol.h"
#include "report/reportruntime.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <cmath>

namespace report {

// One override for the whole process, created on first use; PrintPages reads it at the start of
// every job, so it must be set before printing begins.
PrintOutputOverride& PrintOutput() {
    static PrintOutputOverride o;
    return o;
}

bool HasPhysicalPrinter() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrinterAvailable() {
    if (HasPhysicalPrinter())
        return true;
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    // With no physical printer, availability rests on whether Qt reports PDF output as valid.
    return pdf.isValid();
}

void ConfigurePrinter(QPrinter& printer) {
    const PaperSetting paper = CurrentPaper();
    // An override file forces PDF output even when a physical printer is installed, so such jobs
    // always end in that file.
    if (!HasPhysicalPrinter() || !PrintOutput().pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // A PDF page has no unprintable edge: the whole sheet is printable.
        printer.setPageLayout(QPageLayout(paper.ToQPageSize(), paper.ToQOrientation(), QMarginsF(0, 0, 0, 0)));
    } else {
        // On a physical printer only size and orientation are set; the driver's margins stay in
        // the page layout.
        printer.setPageSize(paper.ToQPageSize());
        printer.setPageOrientation(paper.ToQOrientation());
    }
    printer.setDocName(kPrintJobTitle);
}

QSize PrinterPagePixels() {
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer);
    // The paint rect leaves out the margins. At 96 page pixels per inch, millimetres times 96/25.4
    // are rounded half up: 210 mm gives 793.7, so 794.
    const QRectF mm = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    const double perMm = kScreenDpi / 25.4;
    return QSize(int(std::trunc(mm.width() * perMm + 0.5)), int(std::trunc(mm.height() * perMm + 0.5)));
}

bool CheckPrinter() {
    // NoPrinter is rewritten on every call, so it always holds the latest check, failed or not.
    NoPrinter() = !PrinterAvailable();
    if (NoPrinter()) {
        QMessageBox::warning(QApplication::activeWindow(), kNoPrinterCaption, kNoPrinterMessage);
        return false;
    }
    return true;
}

void RenderPage(QPainter& painter, const QSizeF& printable, const TReportTable& page, const QSize& pageSize) {
    if (page.LineCount() == 0)
        return;
    // One factor scales both axes; a factor of zero or less skips the page instead of drawing it
    // collapsed.
    const double s = IsotropicScale(pageSize, printable);
    if (s <= 0)
        return;
    // save/restore keeps the scale from piling up over the pages drawn on the same painter.
    painter.save();
    painter.scale(s, s);
    PaintLines(painter, page.Lines(), QRect(QPoint(0, 0), pageSize), true);
    painter.restore();
}

namespace {

// The job being drawn, or null; only JobScope sets it, while PrintPages holds its painter.
QPrinter* g_job = nullptr;

// Asks where the PDF goes; empty when the user cancels.
QString askPdfFile(const QString& reportFile) {
    QString name = QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("保存为PDF文件"),
                                                DefaultPdfFileName(reportFile),
                                                QStringLiteral("PDF文件 (*.pdf)"));
    // Only a name with no extension gets .pdf added: "out" becomes "out.pdf", while "out.txt" is
    // kept as typed.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    return name;
}

struct JobScope {
    // The printer is a local of PrintPages, so the pointer must be cleared on every return path,
    // including the early failures.
    explicit JobScope(QPrinter* p) { g_job = p; }
    ~JobScope() { g_job = nullptr; }
};

}  // namespace

QString DefaultPdfFileName(const QString& reportFile) {
    // The print dialog refuses a file in a folder that does not exist.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // completeBaseName drops only the last suffix, so "a.b.c" gives "a.b.pdf"; a template with no
    // base name gives "report.pdf".
    const QString base = QFileInfo(reportFile).completeBaseName();
    return QDir(folder).filePath((base.isEmpty() ? QStringLiteral("report") : base) + QStringLiteral(".pdf"));
}

bool PrintPages(TReportRunTime& rt, bool direct) {
    const int count = rt.PageCount();
    if (count < 1)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer);
    const PrintOutputOverride& fixed = PrintOutput();
    int from = 1, to = count;
    const bool pdfOnly = printer.outputFormat() == QPrinter::PdfFormat;
    // Override: write the named file with no dialog; page bounds of 0 keep 1 and count.
    if (!fixed.pdfFile.isEmpty()) {
        printer.setOutputFileName(fixed.pdfFile);
        if (fixed.fromPage > 0)
            from = fixed.fromPage;
        if (fixed.toPage > 0)
            to = fixed.toPage;
    } else if (direct) {
        // Direct output to a physical printer starts at once. For PDF output the user still picks
        // the file, and cancelling ends the job.
        if (pdfOnly) {
            const QString name = askPdfFile(rt.ReportFile());
            if (name.isEmpty())
                return false;
            printer.setOutputFileName(name);
        }
    } else {
        // Preset so that the dialog offers a file in an existing folder.
        if (pdfOnly)
            printer.setOutputFileName(DefaultPdfFileName(rt.ReportFile()));
        printer.setFromTo(1, count);
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setMinMax(1, count);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // Only an explicit range with a start changes the bounds; a range without an end runs to
        // the last page.
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            from = printer.fromPage();
            to = printer.toPage() > 0 ? printer.toPage() : count;
        }
    }
    // Clamped after every branch. With an override of 5..99 on 10 pages, 5..10 is printed; 7..3
    // prints page 7 alone; a start of 15 prints page 10 only.
    from = std::clamp(from, 1, count);
    to = std::clamp(to, from, count);
    printer.setDocName(kPrintJobTitle);
    // The pages draw themselves over the whole range; Qt must not skip any.
    printer.setFromTo(0, 0);
    printer.setPrintRange(QPrinter::AllPages);

    JobScope scope(&printer);
    PdfTextJob text(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        platform::showInfo(nullptr, kBuildReportError);
        return false;
    }
    // Taken once; every page of the job is scaled into this same area.
    const QSizeF printable = printer.pageRect(QPrinter::DevicePixel).size();
    for (int n = from; n <= to; ++n) {
        // A page that cannot be read must not come out as a blank sheet: the
        // reader has said why; the job is dropped.
        const QString file = rt.PageFileName(n);
        if (file.isEmpty() || !QFileInfo::exists(file) || !rt.ReadPageFile(file)) {
            // A read failure of an existing file adds no message here; only an unnamed or missing
            // file shows kBuildReportError.
            if (file.isEmpty() || !QFileInfo::exists(file))
                platform::showInfo(nullptr, kBuildReportError);
            // Abort before ending the painter, then delete the partial PDF, so no half-written
            // file is left behind.
            printer.abort();
            painter.end();
            if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
                QFile::remove(printer.outputFileName());
            rt.ReadPage().Clear();
            return false;
        }
        RenderPage(painter, printable, rt.ReadPage(), QSize(rt.PageWidth(), rt.PageHeight()));
        rt.ReadPage().Clear();
        // newPage only between pages, so the job ends without a trailing blank sheet.
        if (n < to)
            printer.newPage();
    }
    painter.end();
    // Finish runs only on the success path, after the painter has ended.
    text.Finish();
    return true;
}

bool AbortPrinting() {
    if (!g_job)
        return false;
    return g_job->abort();
}

bool IsPrinting() {
    return g_job != nullptr;
}

}  // namespace report
